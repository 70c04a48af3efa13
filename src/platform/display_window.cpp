// The SDL window: the 320x200 picture at 4:3 with the pointer drawn from the
// installed masks, and the keys, pointer and buttons of the player.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <vector>

#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/letterbox.h"
#include "platform/mouse.h"
#include "platform/system.h"
#include "platform/text_screen.h"
#include "platform/window_manager.h"

namespace {

// The picture is rendered at the pointer's resolution: each screen pixel two units wide.
constexpr int pictureWidth = 640;
constexpr int pictureHeight = 200;
// A wait for an event sleeps at most this long: an event ends it at once, and
// nothing else changes the screen but the clock, whose next second ends it too.
constexpr int waitMs = 55;
// For a while after the player's last event a screen polls at a quick pace, so
// that a check several polls into its loop still sees the event soon.
constexpr int activeWaitMs = 2;
constexpr Uint32 activeMs = 250;
// The buttons keep each state, pressed or released, at the place where it began for at
// least this long, and until the program has read the pointer this many times since;
// a change of the buttons waits, too, until the pointer's last move has been read as
// often. A screen's loop reads the position once and the buttons once for each of its
// choices (seven reads on the title): every check of the loop that sees a press first
// sees it, and where it happened, however quick the click, however soon the next move or
// click comes and however slowly a loaded machine runs the loop. While the program reads
// no pointer, nothing is held longer than the longest hold.
constexpr Uint32 shortestButtonStateMs = 50;
constexpr unsigned long long readsOfAChange = 16;
constexpr Uint32 longestHoldMs = 500;
// Changes of the buttons not yet shown to the program: 20 clicks, more than a hand
// makes in a second, which keep the program some 2 s behind a flood of clicks (longer
// where it reads the pointer slowly).
// Beyond this many a press is dropped, and then its release too. A release of a press
// taken always comes.
constexpr std::size_t pendingButtonLimit = 40;
constexpr Uint32 secondStartMs = 3;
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
  return true;
}

SDL_Rect sdlRect(const PictureBox& box) { return {box.x, box.y, box.w, box.h}; }

// Milliseconds since the last whole second of the wall clock, which a wait
// that counts clock seconds watches.
Uint32 msIntoSecond() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<Uint32>(now.tv_nsec / 1000000);
}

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

// What the pointer image depends on; a change means the picture must be presented.
struct PointerLook {
  bool shown = false;
  int x = 0, y = 0;
  PointerShape shape = {};

  bool operator==(const PointerLook& other) const {
    return shown == other.shown && x == other.x && y == other.y &&
           std::memcmp(&shape, &other.shape, sizeof shape) == 0;
  }
};

PointerLook currentPointer() {
  PointerLook look;
  look.shown = driverPointerShown();
  if (!look.shown) return look;  // a hidden pointer may move and change unseen
  look.x = mouseDriver.x;
  look.y = mouseDriver.y;
  look.shape = mouseDriver.shape;
  return look;
}

class WindowDisplay : public Display {
 public:
  ~WindowDisplay() override { close(); }
  bool open() override;
  void close() override;
  void poll(bool mayWait) override;
  void setTakesInput(bool takesInput) override { takesInput_ = takesInput; }

 private:
  bool createTextures();
  void destroyTextures();
  void drainEvents();
  void handle(const SDL_Event& event);
  void handleKey(const SDL_KeyboardEvent& key);
  void handleText(const char* text);
  void handleWindowEvent(const SDL_WindowEvent& window);
  void movePointer(int windowX, int windowY);
  void setButton(Uint8 sdlButton, bool down);
  void applyDuePointerChanges();
  void dropPointerChanges();
  bool buttonsSettled(Uint32 now) const;
  bool moveSettled(Uint32 now) const;
  void moveDriver(int x, int y, Uint32 now);
  std::size_t pendingButtonChanges() const;
  Uint32 waitTimeout() const;
  void toggleFullscreen();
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
  int scaledWidth_ = 0, scaledHeight_ = 0;
  SDL_PixelFormat* format_ = nullptr;
  bool takesInput_ = true;
  // A move, or the buttons after a press or a release, in the order they came.
  struct PointerChange {
    bool isMove;
    int x, y, buttons;
  };
  std::deque<PointerChange> pendingPointer_;
  int buttons_ = 0;                  // the buttons as the program sees them
  int queuedButtons_ = 0;            // the buttons once every pending change is shown
  int queuedX_ = -1, queuedY_ = -1;  // the place of the last move, shown or pending
  Uint32 buttonsChangedAt_ = 0;
  unsigned long long readsAtButtonChange_ = 0;
  Uint32 movedAt_ = 0;  // the pointer's last move, and the reads of the pointer then
  unsigned long long readsAtMove_ = 0;
  Uint32 lastInput_ = 0;  // when the player's last event came
  bool dirty_ = true;     // the window needs presenting whatever the picture does
  uint64_t shownVersion_ = 0;
  int shownMode_ = -1;
  PointerLook shownPointer_;
  bool shownGraphics_ = false;  // the picture shown is graphics', not the text screen's
  uint64_t shownTextVersion_ = 0;
  std::vector<uint8_t> textPixels_;  // the text screen's picture, colour indices
  Uint32 lastPresent_ = 0;
  Uint32 interval_ = 1000 / defaultRefreshRate;
  // Fullscreen without a window manager: a borderless window over the display,
  // and the window's place to go back to.
  bool coversDisplay_ = false;
  SDL_Rect windowed_ = {};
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
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr || !createTextures()) {
    close();
    return false;
  }
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  buttons_ = 0;
  dirty_ = true;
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
  if (takesInput_) dropPointerChanges();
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
  applyDuePointerChanges();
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
  const Uint32 now = SDL_GetTicks();
  // Just after a new second the polls of a loop that counts seconds run on
  // without waiting, so that it sees the second at once.
  const Uint32 intoSecond = msIntoSecond();
  if (!pendingPointer_.empty() || intoSecond < secondStartMs) return 0;
  Uint32 timeout = std::min<Uint32>(waitMs, 1000 - intoSecond + 1);
  if (now - lastInput_ < activeMs) timeout = std::min<Uint32>(timeout, activeWaitMs);
  if (changePending()) {
    Uint32 since = now - lastPresent_;
    Uint32 interval = presentInterval();
    timeout = std::min<Uint32>(timeout, since < interval ? interval - since : 0);
  }
  return timeout;
}

// Shows the pending changes in order. Nothing after a change of the buttons, a move
// neither, is shown until their present state has been held, a change of the buttons
// also waits until the last move has been read, and it is the last change of its poll:
// a press and a release are each read at their own place, whichever poll of the loop (a
// key's or the pointer's) saw them.
void WindowDisplay::applyDuePointerChanges() {
  while (!pendingPointer_.empty()) {
    const Uint32 now = SDL_GetTicks();
    if (!buttonsSettled(now)) return;
    const PointerChange change = pendingPointer_.front();
    if (change.isMove) {
      moveDriver(change.x, change.y, now);
      pendingPointer_.pop_front();
      continue;
    }
    if (!moveSettled(now)) return;
    buttons_ = change.buttons;
    buttonsChangedAt_ = now;
    readsAtButtonChange_ = mouseDriver.reads;
    driverSetButtons(buttons_);
    pendingPointer_.pop_front();
    return;
  }
}

bool WindowDisplay::buttonsSettled(Uint32 now) const {
  const Uint32 held = now - buttonsChangedAt_;
  if (held < shortestButtonStateMs) return false;
  return held >= longestHoldMs || mouseDriver.reads - readsAtButtonChange_ >= readsOfAChange;
}

bool WindowDisplay::moveSettled(Uint32 now) const {
  return now - movedAt_ >= longestHoldMs || mouseDriver.reads - readsAtMove_ >= readsOfAChange;
}

// A move that changes where the pointer is, within its ranges, must be read before a press.
void WindowDisplay::moveDriver(int x, int y, Uint32 now) {
  const int oldX = mouseDriver.x, oldY = mouseDriver.y;
  driverMoveTo(x, y);
  if (mouseDriver.x == oldX && mouseDriver.y == oldY) return;
  movedAt_ = now;
  readsAtMove_ = mouseDriver.reads;
}

std::size_t WindowDisplay::pendingButtonChanges() const {
  return std::size_t(std::count_if(pendingPointer_.begin(), pendingPointer_.end(),
                                   [](const PointerChange& change) { return !change.isMove; }));
}

void WindowDisplay::dropPointerChanges() {
  pendingPointer_.clear();
  if (buttons_ != 0) driverSetButtons(0);
  buttons_ = queuedButtons_ = 0;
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
    case SDL_RENDER_TARGETS_RESET: dirty_ = true; break;
    case SDL_RENDER_DEVICE_RESET:
      destroyTextures();  // made again by the next present
      dirty_ = true;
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
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // The release may happen elsewhere; a button must not stay down.
      if (takesInput_) dropPointerChanges();
      break;
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: interval_ = refreshInterval(); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      enforceMinimumSize();
      dirty_ = true;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED: dirty_ = true; break;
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
  // A move waits its turn behind a pending change of the buttons, and while their
  // present state has not lasted its shortest time; moves in a row leave only the
  // last, and a move behind a change of the buttons to where the pointer goes anyway
  // (the place of a button's own event) adds nothing.
  const bool samePlace = x == queuedX_ && y == queuedY_;
  queuedX_ = x;
  queuedY_ = y;
  const PointerChange move = {true, x, y, 0};
  const Uint32 now = SDL_GetTicks();
  if (pendingPointer_.empty()) {
    if (buttonsSettled(now)) {
      moveDriver(x, y, now);
    } else {
      pendingPointer_.push_back(move);
    }
  } else if (pendingPointer_.back().isMove) {
    pendingPointer_.back() = move;
  } else if (!samePlace) {
    pendingPointer_.push_back(move);
  }
}

void WindowDisplay::setButton(Uint8 sdlButton, bool down) {
  int bit = 0;
  if (sdlButton == SDL_BUTTON_LEFT) bit = 1;
  if (sdlButton == SDL_BUTTON_RIGHT) bit = 2;
  if (sdlButton == SDL_BUTTON_MIDDLE) bit = 4;
  if (bit == 0) return;
  const int buttons = down ? queuedButtons_ | bit : queuedButtons_ & ~bit;
  if (buttons == queuedButtons_) return;
  if (down && pendingButtonChanges() >= pendingButtonLimit) return;
  queuedButtons_ = buttons;
  pendingPointer_.push_back({false, 0, 0, buttons});
  applyDuePointerChanges();
}

// A window manager makes the window fullscreen. Without one the request would
// change SDL's idea of the window's size but not the window: the window is
// made to cover the display itself instead.
void WindowDisplay::toggleFullscreen() {
  dirty_ = true;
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
    SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
  SDL_SetWindowBordered(window_, SDL_FALSE);
  SDL_SetWindowPosition(window_, display.x, display.y);
  SDL_SetWindowSize(window_, display.w, display.h);
  coversDisplay_ = true;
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

bool WindowDisplay::changePending() const {
  if (!graphicsOpen()) return dirty_ || shownGraphics_ || textScreen.version() != shownTextVersion_;
  return dirty_ || !shownGraphics_ || frameVersion() != shownVersion_ ||
         currentMode() != shownMode_ || !(currentPointer() == shownPointer_);
}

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
  shownVersion_ = frameVersion();
  shownMode_ = currentMode();
  shownPointer_ = currentPointer();
  shownGraphics_ = graphicsOpen();
  shownTextVersion_ = textScreen.version();
  dirty_ = false;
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
  if (driverPointerShown()) drawPointer(pixels, stride, colours);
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

// A mask bit is one unit, half a screen pixel: the screen mask keeps or blacks
// the pixel's index, the cursor mask inverts it.
void WindowDisplay::drawPointer(uint32_t* pixels, int stride, const Uint32 (&colours)[4]) const {
  const PointerShape& shape = mouseDriver.shape;
  int left = mouseDriver.x - shape.hotSpotX;
  int top = mouseDriver.y - shape.hotSpotY;
  for (int row = 0; row < 16; ++row) {
    int y = top + row;
    if (y < 0 || y >= pictureHeight) continue;
    for (int column = 0; column < 16; ++column) {
      int x = left + column;
      if (x < 0 || x >= pictureWidth) continue;
      int bit = 15 - column;
      int index = screenPixel(x / 2, y);
      if (((shape.screenMask[row] >> bit) & 1) == 0) index = 0;
      if (((shape.cursorMask[row] >> bit) & 1) != 0) index ^= 3;
      pixels[y * stride + x] = colours[index];
    }
  }
}

// Whole-factor nearest-neighbour scaling to at least the window's picture
// size, then linear scaling down to it: every row keeps the same thickness.
void WindowDisplay::scaleToWindow() {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  SDL_Rect box = sdlRect(letterbox(width, height));
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RendererInfo info;
  bool targets = SDL_GetRendererInfo(renderer_, &info) == 0 &&
                 (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0 && box.w > 0 && box.h > 0;
  if (targets) {
    int maxWidth = info.max_texture_width > 0 ? info.max_texture_width : 4096;
    int maxHeight = info.max_texture_height > 0 ? info.max_texture_height : 4096;
    int factorX = std::clamp(ceilDiv(box.w, pictureWidth), 1, std::max(1, maxWidth / pictureWidth));
    int factorY =
        std::clamp(ceilDiv(box.h, pictureHeight), 1, std::max(1, maxHeight / pictureHeight));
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

std::unique_ptr<Display> makeWindowDisplay() { return std::make_unique<WindowDisplay>(); }
