// The SDL window: the 320x200 picture at 4:3 with the pointer drawn from the
// installed masks, and the keys, pointer and buttons of the player.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/devices/keyboard.h"
#include "platform/devices/mouse.h"
#include "platform/devices/pointer_queue.h"
#include "platform/display/display.h"
#include "platform/display/letterbox.h"
#include "platform/display/window_manager.h"
#include "platform/host/system.h"
#include "platform/video/graphics.h"
#include "platform/video/text_screen.h"

namespace {

// The picture is rendered at the pointer's resolution: each screen pixel two units wide.
constexpr int pictureWidth = 640;
constexpr int pictureHeight = 200;
constexpr int defaultRefreshRate = 60;
constexpr int minimumWidth = 320, minimumHeight = 240;

// SDL falls back to these when no display server answers; they show nothing.
bool showsNothing(const char* driver) {
  return driver == nullptr || std::strcmp(driver, "offscreen") == 0 ||
         std::strcmp(driver, "dummy") == 0;
}

bool startVideo() {
  // An interrupt or a termination ends the program by its signal, not as a closed window.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Without these Wayland cannot answer, and trying it only prints an error.
  if (std::getenv("WAYLAND_DISPLAY") == nullptr && std::getenv("XDG_RUNTIME_DIR") == nullptr) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm");
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  if (showsNothing(SDL_GetCurrentVideoDriver()) || SDL_GetNumVideoDisplays() < 1) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  watchDisplayConnection();
  return true;
}

// CARDOMAT_SCALE=nearest scales the picture by nearest-neighbour alone; any other
// value, or none, sharp bilinear.
bool nearestScaling() {
  const char* scale = std::getenv("CARDOMAT_SCALE");
  return scale != nullptr && std::strcmp(scale, "nearest") == 0;
}

SDL_Rect sdlRect(const PictureBox& box) { return {box.x, box.y, box.w, box.h}; }

int floorDiv(int a, int b) { return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0); }

int ceilDiv(int a, int b) { return (a + b - 1) / b; }

// Keys that DOS gives as 0 and a scan code.
struct ExtendedKey {
  SDL_Keycode key;
  unsigned char scanCode;
};
constexpr ExtendedKey extendedKeys[] = {
    {SDLK_UP, 72},   {SDLK_DOWN, 80},   {SDLK_LEFT, 75},     {SDLK_RIGHT, 77},  {SDLK_HOME, 71},
    {SDLK_END, 79},  {SDLK_PAGEUP, 73}, {SDLK_PAGEDOWN, 81}, {SDLK_INSERT, 82}, {SDLK_DELETE, 83},
    {SDLK_F1, 59},   {SDLK_F2, 60},     {SDLK_F3, 61},       {SDLK_F4, 62},     {SDLK_F5, 63},
    {SDLK_F6, 64},   {SDLK_F7, 65},     {SDLK_F8, 66},       {SDLK_F9, 67},     {SDLK_F10, 68},
    {SDLK_F12, 134},
};
// The keypad's cursor keys while Num Lock is off.
constexpr ExtendedKey keypadKeys[] = {
    {SDLK_KP_8, 72}, {SDLK_KP_2, 80}, {SDLK_KP_4, 75}, {SDLK_KP_6, 77}, {SDLK_KP_7, 71},
    {SDLK_KP_1, 79}, {SDLK_KP_9, 73}, {SDLK_KP_3, 81}, {SDLK_KP_0, 82}, {SDLK_KP_PERIOD, 83},
};

template <std::size_t N>
int scanCodeOf(const ExtendedKey (&table)[N], SDL_Keycode key) {
  for (const ExtendedKey& entry : table) {
    if (entry.key == key) return entry.scanCode;
  }
  return -1;
}

class WindowDisplay : public Display {
 public:
  ~WindowDisplay() override { close(); }
  bool open() override;
  void close() override;
  void poll(bool mayWait) override;
  void setTakesInput(bool takesInput) override { takesInput_ = takesInput; }
  void pointerJumped(int x, int y) override;

 private:
  bool createTextures();
  void destroyTextures();
  void drainEvents();
  void handle(const SDL_Event& event);
  void handleKey(const SDL_KeyboardEvent& key);
  void handleText(const char* text);
  void handleWindowEvent(const SDL_WindowEvent& window);
  void movePointer(int windowX, int windowY);
  bool arrowShown() const;
  void focusGained();
  void followJump();
  void setButton(Uint8 sdlButton, bool down);
  Uint32 waitTimeout() const;
  void toggleFullscreen();
  void setManagedFullscreen(bool on);
  void enforceMinimumSize();
  bool changePending() const;
  Uint32 presentInterval() const { return interval_; }
  Uint32 refreshInterval() const;
  void presentIfDue();
  void present();
  void renderPicture();
  void renderTextScreen(uint32_t* pixels, int stride);
  void drawPointer(uint32_t* pixels, int stride, const Uint32 (&colours)[4]) const;
  void scaleToWindow();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* picture_ = nullptr;  // 640x200, nearest
  SDL_Texture* scaled_ = nullptr;   // a whole multiple of the picture, linear
  bool nearestOnly_ = false;        // CARDOMAT_SCALE=nearest
  int scaledWidth_ = 0, scaledHeight_ = 0;
  SDL_PixelFormat* format_ = nullptr;
  bool takesInput_ = true;
  PointerQueue pointer_;
  bool pointerInside_ = false;    // the player's pointer is over the window
  SDL_Point jump_ = {};           // the program's last jump, in driver units
  bool jumpPending_ = false;      // made without the focus, not yet followed
  SDL_Point pointerAtJump_ = {};  // then, on the screen
  Uint32 lastInput_ = 0;          // when the player's last event came
  ShownPicture shown_;
  std::vector<uint8_t> textPixels_;  // the text screen's picture, colour indices
  Uint32 lastPresent_ = 0;
  Uint32 interval_ = 1000 / defaultRefreshRate;
  // Fullscreen without a window manager: a borderless window over the display,
  // and the window's place to go back to.
  bool coversDisplay_ = false;
  SDL_Rect windowed_ = {};
  bool wasMaximized_ = false;  // before fullscreen by the window manager
};

bool WindowDisplay::open() {
  if (window_ != nullptr) return true;
  if (!startVideo()) return false;
  int width = 960, height = 720;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    const PictureBox fit = letterbox(std::min(width, usable.w), std::min(height, usable.h));
    width = fit.w;
    height = fit.h;
  }
  window_ = SDL_CreateWindow("Cardomat CGA", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                             height, SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  SDL_SetWindowMinimumSize(window_, minimumWidth, minimumHeight);
  nearestOnly_ = nearestScaling();
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr || !createTextures()) {
    close();
    return false;
  }
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  shown_.dirty = true;
  interval_ = refreshInterval();
  present();
  return true;
}

void WindowDisplay::close() {
  if (window_ == nullptr) return;
  SDL_StopTextInput();
  destroyTextures();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  renderer_ = nullptr;
  window_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // With the window gone no release can come: a button must not stay down.
  if (takesInput_) pointer_.drop();
}

bool WindowDisplay::createTextures() {
  picture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               pictureWidth, pictureHeight);
  format_ = SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888);
  if (picture_ == nullptr || format_ == nullptr) return false;
  SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
  return true;
}

void WindowDisplay::destroyTextures() {
  if (scaled_ != nullptr) SDL_DestroyTexture(scaled_);
  if (picture_ != nullptr) SDL_DestroyTexture(picture_);
  if (format_ != nullptr) SDL_FreeFormat(format_);
  scaled_ = picture_ = nullptr;
  format_ = nullptr;
  scaledWidth_ = scaledHeight_ = 0;
}

void WindowDisplay::poll(bool mayWait) {
  if (window_ == nullptr) return;
  pointer_.applyDue(SDL_GetTicks());
  if (!mayWait) {
    drainEvents();
    presentIfDue();
    return;
  }
  // Waiting returns at once when an event is queued; otherwise it sleeps
  // until one comes, or until a held-back picture or release is due.
  presentIfDue();
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, static_cast<int>(waitTimeout())) != 0) {
    handle(event);
    drainEvents();
  }
  presentIfDue();
}

Uint32 WindowDisplay::waitTimeout() const {
  return static_cast<Uint32>(
      restBeforeNextEvent({!pointer_.empty(), SDL_GetTicks(), lastInput_, changePending(),
                           lastPresent_, presentInterval()}));
}

void WindowDisplay::drainEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) handle(event);
}

void WindowDisplay::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: lastInput_ = SDL_GetTicks(); break;
    default: break;
  }
  switch (event.type) {
    case SDL_QUIT: endProgram(0);
    case SDL_WINDOWEVENT: handleWindowEvent(event.window); break;
    case SDL_RENDER_TARGETS_RESET: shown_.dirty = true; break;
    case SDL_RENDER_DEVICE_RESET:
      destroyTextures();  // made again by the next present
      shown_.dirty = true;
      break;
    case SDL_KEYDOWN: handleKey(event.key); break;
    case SDL_TEXTINPUT:
      if (takesInput_) handleText(event.text.text);
      break;
    case SDL_MOUSEMOTION:
      if (takesInput_) movePointer(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (takesInput_) {
        movePointer(event.button.x, event.button.y);
        setButton(event.button.button, event.type == SDL_MOUSEBUTTONDOWN);
      }
      break;
    default: break;
  }
}

void WindowDisplay::handleWindowEvent(const SDL_WindowEvent& window) {
  switch (window.event) {
    case SDL_WINDOWEVENT_CLOSE: endProgram(0);
    case SDL_WINDOWEVENT_FOCUS_GAINED: focusGained(); break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // The release may happen elsewhere; a button must not stay down.
      if (takesInput_) pointer_.drop();
      break;
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: interval_ = refreshInterval(); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      enforceMinimumSize();
      shown_.dirty = true;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED: shown_.dirty = true; break;
    case SDL_WINDOWEVENT_ENTER: pointerInside_ = true; break;
    case SDL_WINDOWEVENT_LEAVE: pointerInside_ = false; break;
    default: break;
  }
}

void WindowDisplay::handleKey(const SDL_KeyboardEvent& key) {
  SDL_Keycode code = key.keysym.sym;
  bool alt = (key.keysym.mod & KMOD_ALT) != 0;
  bool enter = code == SDLK_RETURN || code == SDLK_KP_ENTER;
  if ((code == SDLK_F11 || (enter && alt)) && key.repeat == 0) {
    toggleFullscreen();
    return;
  }
  if (!takesInput_ || code == SDLK_F11 || (enter && alt)) return;
  if (enter) {
    pushKey(13);
  } else if (code == SDLK_ESCAPE) {
    pushKey(27);
  } else if (code == SDLK_BACKSPACE) {
    pushKey(8);
  } else if (code == SDLK_TAB) {
    pushKey(9);
  } else if (int scan = scanCodeOf(extendedKeys, code); scan >= 0) {
    pushExtendedKey(static_cast<unsigned char>(scan));
  } else if (int pad = scanCodeOf(keypadKeys, code); pad >= 0 && (key.keysym.mod & KMOD_NUM) == 0) {
    pushExtendedKey(static_cast<unsigned char>(pad));
  }
}

void WindowDisplay::handleText(const char* text) {
  // UTF-8: only the printable ASCII characters have a DOS code here.
  for (const char* c = text; *c != '\0'; ++c) {
    auto byte = static_cast<unsigned char>(*c);
    if (byte >= 32 && byte <= 126) pushKey(byte);
  }
}

void WindowDisplay::movePointer(int windowX, int windowY) {
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  const PictureBox box = letterbox(width, height);
  const int x = floorDiv((windowX - box.x) * pictureWidth, box.w);
  const int y = floorDiv((windowY - box.y) * pictureHeight, box.h);
  pointer_.move(x, y, SDL_GetTicks());
}

// The arrow is drawn while the program shows it and the player's pointer is
// over the window; a scripted pointer is always there.
bool WindowDisplay::arrowShown() const {
  return driverPointerShown() && (pointerInside_ || !takesInput_);
}

// The player's pointer follows the program's jump while the window has the
// focus and the pointer, so that the arrow and the mouse agree and the next move
// goes on from the jump. Moves that came before the jump are void. A jump
// without the focus waits for it: the pointer follows when the focus comes, if
// it is over the window and has not moved since the jump.
void WindowDisplay::pointerJumped(int x, int y) {
  if (window_ == nullptr || !takesInput_) return;
  pointer_.dropMoves();
  SDL_PumpEvents();  // the focus as it is now
  SDL_FlushEvent(SDL_MOUSEMOTION);
  jump_ = {x, y};
  if (SDL_GetKeyboardFocus() == window_) {
    jumpPending_ = false;
    if (SDL_GetMouseFocus() == window_) followJump();
    return;
  }
  jumpPending_ = true;
  pointerAtJump_ = pointerOnScreen(window_);
}

void WindowDisplay::focusGained() {
  if (!jumpPending_) return;
  jumpPending_ = false;
  const SDL_Point now = pointerOnScreen(window_);
  SDL_Rect area{};
  SDL_GetWindowPosition(window_, &area.x, &area.y);
  SDL_GetWindowSize(window_, &area.w, &area.h);
  if (now.x != pointerAtJump_.x || now.y != pointerAtJump_.y) return;  // the player moved it
  if (SDL_PointInRect(&now, &area) == SDL_TRUE) followJump();
}

void WindowDisplay::followJump() {
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  const PictureBox box = letterbox(width, height);
  // The middle of the unit's window pixels, which movePointer maps back to the unit.
  SDL_WarpMouseInWindow(window_, box.x + (2 * jump_.x + 1) * box.w / (2 * pictureWidth),
                        box.y + (2 * jump_.y + 1) * box.h / (2 * pictureHeight));
}

void WindowDisplay::setButton(Uint8 sdlButton, bool down) {
  int bit = 0;
  if (sdlButton == SDL_BUTTON_LEFT) bit = 1;
  if (sdlButton == SDL_BUTTON_RIGHT) bit = 2;
  if (sdlButton == SDL_BUTTON_MIDDLE) bit = 4;
  if (bit == 0) return;
  pointer_.setButton(bit, down, SDL_GetTicks());
}

// A window manager makes the window fullscreen. Without one the request would
// change SDL's idea of the window's size but not the window: the window is
// made to cover the display itself instead.
void WindowDisplay::toggleFullscreen() {
  shown_.dirty = true;
  if (coversDisplay_) {
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    coversDisplay_ = false;
    return;
  }
  bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_Rect display;
  if (fullscreen || windowManagerRunning(window_) ||
      SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) != 0) {
    setManagedFullscreen(!fullscreen);
    return;
  }
  SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
  SDL_SetWindowBordered(window_, SDL_FALSE);
  SDL_SetWindowPosition(window_, display.x, display.y);
  SDL_SetWindowSize(window_, display.w, display.h);
  coversDisplay_ = true;
}

// Fullscreen by the window manager. Back from it the window is as it was:
// SDL gives back its size, and a maximized window is maximized again.
void WindowDisplay::setManagedFullscreen(bool on) {
  if (on) {
    wasMaximized_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0;
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  SDL_SetWindowFullscreen(window_, 0);
  if (wasMaximized_) SDL_MaximizeWindow(window_);
}

// The minimum size is a hint to a window manager; without one a window can be
// made as small as one pixel.
void WindowDisplay::enforceMinimumSize() {
  if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0 || coversDisplay_) return;
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  if (width >= minimumWidth && height >= minimumHeight) return;
  SDL_SetWindowSize(window_, std::max(width, minimumWidth), std::max(height, minimumHeight));
}

bool WindowDisplay::changePending() const { return shown_.changed(arrowShown()); }

// The shortest time between two presents: one refresh of the window's display.
Uint32 WindowDisplay::refreshInterval() const {
  SDL_DisplayMode mode;
  int display = SDL_GetWindowDisplayIndex(window_);
  int rate = defaultRefreshRate;
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
    rate = mode.refresh_rate;
  }
  return static_cast<Uint32>(ceilDiv(1000, rate));
}

void WindowDisplay::presentIfDue() {
  if (!changePending()) return;
  if (SDL_GetTicks() - lastPresent_ < presentInterval()) return;
  present();
}

void WindowDisplay::present() {
  if (picture_ == nullptr && !createTextures()) {
    destroyTextures();
    return;
  }
  shown_.take(arrowShown());
  lastPresent_ = SDL_GetTicks();
  renderPicture();
  scaleToWindow();
  SDL_RenderPresent(renderer_);
}

void WindowDisplay::renderPicture() {
  void* locked = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(picture_, nullptr, &locked, &pitch) != 0) return;
  auto* pixels = static_cast<uint32_t*>(locked);
  int stride = pitch / 4;
  if (!graphicsOpen()) {
    renderTextScreen(pixels, stride);
    SDL_UnlockTexture(picture_);
    return;
  }
  Uint32 colours[4];
  for (int i = 0; i < 4; ++i) {
    Rgb rgb = paletteColour(currentMode(), i);
    colours[i] = SDL_MapRGB(format_, rgb.r, rgb.g, rgb.b);
  }
  const std::vector<uint8_t>& screen = framebuffer();
  if (screen.size() >= std::size_t(screenWidth) * screenHeight) {
    for (int y = 0; y < screenHeight; ++y) {
      const uint8_t* source = &screen[std::size_t(y) * screenWidth];
      uint32_t* row = pixels + y * stride;
      for (int x = 0; x < screenWidth; ++x) {
        row[2 * x] = row[2 * x + 1] = colours[source[x] & 3];
      }
    }
  }
  if (arrowShown()) drawPointer(pixels, stride, colours);
  SDL_UnlockTexture(picture_);
}

// Once graphics is closed the window shows the text screen, a picture of the same size.
void WindowDisplay::renderTextScreen(uint32_t* pixels, int stride) {
  static_assert(textPictureWidth == pictureWidth && textPictureHeight == pictureHeight);
  drawTextPicture(textScreen, textPixels_);
  Uint32 colours[16];
  for (int i = 0; i < 16; ++i) {
    const Rgb rgb = textColour(i);
    colours[i] = SDL_MapRGB(format_, rgb.r, rgb.g, rgb.b);
  }
  for (int y = 0; y < pictureHeight; ++y) {
    const uint8_t* source = &textPixels_[std::size_t(y) * pictureWidth];
    uint32_t* row = pixels + y * stride;
    for (int x = 0; x < pictureWidth; ++x) row[x] = colours[source[x]];
  }
}

void WindowDisplay::drawPointer(uint32_t* pixels, int stride, const Uint32 (&colours)[4]) const {
  const PointerShape& shape = mouseDriver.shape;
  const int left = mouseDriver.x - shape.hotSpotX;
  const int top = mouseDriver.y - shape.hotSpotY;
  for (int y = std::max(top, 0); y < std::min(top + 16, pictureHeight); ++y) {
    for (int x = std::max(left, 0); x < std::min(left + 16, pictureWidth); ++x) {
      const int index = pointerPixel(x, y);
      if (index >= 0) pixels[y * stride + x] = colours[index];
    }
  }
}

// Sharp bilinear: nearest-neighbour scaling by the largest whole factor that
// fits the window's picture box, then linear scaling up to it, so that every
// row comes out equally high but for a blended pixel at its edges. With
// nearestOnly_ the picture goes to the box by nearest-neighbour alone.
void WindowDisplay::scaleToWindow() {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  SDL_Rect box = sdlRect(letterbox(width, height));
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RendererInfo info;
  bool targets = !nearestOnly_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
                 (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0 && box.w > 0 && box.h > 0;
  if (targets) {
    int maxWidth = info.max_texture_width > 0 ? info.max_texture_width : 4096;
    int maxHeight = info.max_texture_height > 0 ? info.max_texture_height : 4096;
    int factorX = std::clamp(box.w / pictureWidth, 1, std::max(1, maxWidth / pictureWidth));
    int factorY = std::clamp(box.h / pictureHeight, 1, std::max(1, maxHeight / pictureHeight));
    int wantWidth = pictureWidth * factorX, wantHeight = pictureHeight * factorY;
    if (scaled_ == nullptr || scaledWidth_ != wantWidth || scaledHeight_ != wantHeight) {
      if (scaled_ != nullptr) SDL_DestroyTexture(scaled_);
      scaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                  wantWidth, wantHeight);
      scaledWidth_ = wantWidth;
      scaledHeight_ = wantHeight;
      if (scaled_ != nullptr) SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
    }
    targets = scaled_ != nullptr && SDL_SetRenderTarget(renderer_, scaled_) == 0;
  }
  if (targets) {
    SDL_RenderCopy(renderer_, picture_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
  }
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, targets ? scaled_ : picture_, nullptr, &box);
}

}  // namespace

// A display server that answered stays connected: one that loses its last
// client resets, and would refuse the window that follows for a moment.
bool windowSystemAvailable() {
  static const bool available = startVideo();
  return available;
}

bool runsInPage() { return false; }

std::unique_ptr<Display> makeWindowDisplay() { return std::make_unique<WindowDisplay>(); }

// A window closes with the program: it keeps no picture.
void presentLastPicture() {}
