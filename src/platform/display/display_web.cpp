// The page's display in the browser build: the 320x200 picture in the canvas #screen
// (the text screen's 640x200 once graphics is closed), which the page scales into #view,
// the game's pointer on the canvas #pointer over it (640x200, a mask bit half a screen
// pixel wide), and the page's keys, mouse buttons and touches, by emscripten's HTML5
// API, into the key buffer and the mouse driver as the window's events go there.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string_view>
#include <vector>

#include "platform/devices/keyboard.h"
#include "platform/devices/mouse.h"
#include "platform/devices/pointer_queue.h"
#include "platform/display/display.h"
#include "platform/host/system.h"
#include "platform/video/graphics.h"
#include "platform/video/text_screen.h"

namespace {

constexpr int pointerWidth = 640;
constexpr int pointerHeight = 200;
constexpr int presentIntervalMs = 16;  // one frame of a 60 Hz display
// A poll that does not wait still lets the page run this often: a scripted run or a
// long computation keeps the page responsive and its picture shown.
constexpr double longestWithoutYieldMs = 100;
// Events that wait for the next poll; a flood beyond it is dropped, as a full key
// buffer drops keys.
constexpr std::size_t eventQueueLimit = 1024;
// A finger that stays this long within touchSlop CSS pixels of where it landed is a
// long press, the hint's middle button.
constexpr uint32_t longPressMs = 500;
constexpr double touchSlop = 10;
constexpr int leftButton = 1, middleButton = 4;

// The picture and the pointer, drawn into the canvases. (JavaScript, which clang-format
// would take for C++.)
// clang-format off
EM_JS(bool, pageHasCanvas, (), { return !!document.getElementById('screen'); });

EM_JS(void, showScreen, (const uint8_t* rgba, int width, int height), {
  const canvas = document.getElementById('screen');
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
  }
  const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
  canvas.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(pixels), width), 0, 0);
  if (Module['pictureShown']) Module['pictureShown']();
});

EM_JS(void, showPointerImage, (const uint8_t* rgba, int left, int top, bool shown), {
  const canvas = document.getElementById('pointer');
  const context = canvas.getContext('2d');
  context.clearRect(0, 0, canvas.width, canvas.height);
  if (!shown) return;
  const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, 16 * 16 * 4);
  context.putImageData(new ImageData(new Uint8ClampedArray(pixels), 16), left, top);
});

// The canvas's place on the page, in CSS pixels: left, top, width, height.
EM_JS(void, screenBox, (double* box), {
  const r = document.getElementById('screen').getBoundingClientRect();
  HEAPF64.set([r.left, r.top, r.width, r.height], box >> 3);
});

EM_JS(void, toggleFullscreen, (), {
  if (document.fullscreenElement) {
    document.exitFullscreen().catch(() => {});
  } else {
    const game = document.getElementById('game');
    if (game && game.requestFullscreen) game.requestFullscreen().catch(() => {});
  }
});

// Rests until an event comes or ms have passed, the page running meanwhile. A browser
// makes a short timer last 4 ms at least: a shorter rest, as the quick pace after the
// player's input asks, only lets the page run once, by a message to itself.
EM_ASYNC_JS(void, restForEvent, (int ms), {
  await new Promise(resolve => {
    if (ms < 4) {
      if (!Module.restChannel) Module.restChannel = new MessageChannel();
      Module.restChannel.port1.onmessage = () => resolve();
      Module.restChannel.port2.postMessage(0);
      return;
    }
    const timer = setTimeout(() => { Module.wakeDisplay = null; resolve(); }, ms);
    Module.wakeDisplay = () => { clearTimeout(timer); Module.wakeDisplay = null; resolve(); };
  });
});

EM_JS(void, wakeDisplay, (), {
  if (Module.wakeDisplay) Module.wakeDisplay();
});

// The page's text field for typed text (a phone shows its keyboard while it has the
// focus); its characters come back by typedOnPage.
EM_JS(void, showPageTextEntry, (bool on), {
  if (Module.textEntry) Module.textEntry(on);
});
// clang-format on

void setPixel(uint8_t* rgba, const Rgb& colour) {
  rgba[0] = colour.r;
  rgba[1] = colour.g;
  rgba[2] = colour.b;
  rgba[3] = 255;
}

uint32_t nowMs() { return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now())); }

// An event of the page, kept until the next poll.
struct PageEvent {
  enum Kind { key, extendedKey, fullscreen, move, button, focusLost };
  Kind kind;
  int a = 0, b = 0;  // a key code or scan code; x and y; a button bit and down
};

// Keys that DOS gives as 0 and a scan code, by the page's key names (the keypad's
// cursor keys while Num Lock is off have these names too).
struct ExtendedKey {
  const char* name;
  unsigned char scanCode;
};
constexpr ExtendedKey extendedKeys[] = {
    {"ArrowUp", 72}, {"ArrowDown", 80}, {"ArrowLeft", 75}, {"ArrowRight", 77}, {"Home", 71},
    {"End", 79},     {"PageUp", 73},    {"PageDown", 81},  {"Insert", 82},     {"Delete", 83},
    {"F1", 59},      {"F2", 60},        {"F3", 61},        {"F4", 62},         {"F5", 63},
    {"F6", 64},      {"F7", 65},        {"F8", 66},        {"F9", 67},         {"F10", 68},
    {"F12", 134},
};
struct PlainKey {
  const char* name;
  unsigned char code;
};
constexpr PlainKey plainKeys[] = {{"Enter", 13}, {"Escape", 27}, {"Backspace", 8}, {"Tab", 9}};

// The event a key of the page gives, false when it gives none.
bool keyEvent(const EmscriptenKeyboardEvent& key, PageEvent& event) {
  const std::string_view name = key.key;
  if (name == "F11" || (name == "Enter" && key.altKey)) {
    event = {PageEvent::fullscreen};
    return key.repeat == 0;
  }
  for (const PlainKey& entry : plainKeys) {
    if (name == entry.name) {
      event = {PageEvent::key, entry.code};
      return true;
    }
  }
  for (const ExtendedKey& entry : extendedKeys) {
    if (name == entry.name) {
      event = {PageEvent::extendedKey, entry.scanCode};
      return true;
    }
  }
  // A character as typed: printable ASCII only; Ctrl and Meta make shortcuts of the
  // browser's (Ctrl with Alt is AltGr on some systems, which types characters).
  const bool shortcut = key.metaKey || (key.ctrlKey && !key.altKey);
  if (name.size() != 1 || shortcut) return false;
  const auto c = static_cast<unsigned char>(name[0]);
  if (c < 32 || c > 126) return false;
  event = {PageEvent::key, c};
  return true;
}

int buttonBit(unsigned short domButton) {
  switch (domButton) {
    case 0: return 1;  // left
    case 1: return 4;  // middle
    case 2: return 2;  // right
    default: return 0;
  }
}

// A touch of the picture as the mouse's buttons: a tap is a left click, a long press or
// a second finger the middle button, a finger that moves holds the left button down.
struct TouchGesture {
  enum State { none, pending, left, middle };
  State state = none;
  int fingers = 0;
  long finger = 0;  // the identifier of the first finger
  double startX = 0, startY = 0;
  uint32_t startMs = 0;
};

class WebDisplay : public Display {
 public:
  // The page keeps showing the last picture after the program has ended.
  static void presentLast();
  ~WebDisplay() override { close(); }
  bool open() override;
  void close() override;
  void poll(bool mayWait) override;
  void setTakesInput(bool takesInput) override { takesInput_ = takesInput; }
  // A page cannot move the player's pointer: only the moves that came before the jump go.
  void pointerJumped(int /*x*/, int /*y*/) override { pointer_.dropMoves(); }
  void setTextEntry(bool on) override;
  static WebDisplay* shown() { return shown_; }
  void typed(int code);

 private:
  static EM_BOOL onKey(int, const EmscriptenKeyboardEvent* key, void* self);
  static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* mouse, void* self);
  static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* touch, void* self);
  static EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void* self);
  void listen(bool on);
  void queue(const PageEvent& event);
  void pointerAt(long clientX, long clientY, PageEvent& event) const;
  void fingerDown(const EmscriptenTouchPoint& point);
  void fingerMoved(const EmscriptenTouchPoint& point);
  void fingerUp(bool cancelled);
  void checkLongPress();
  void queueMove(const EmscriptenTouchPoint& point);
  void queueButton(int bit, bool down) { queue({PageEvent::button, bit, down}); }
  bool arrowShown() const;
  void drainEvents();
  void handle(const PageEvent& event);
  int restMs() const;
  bool changePending() const;
  void presentIfDue();
  void present();
  void presentGraphics();
  void presentText();
  void yieldIfLong();

  static WebDisplay* shown_;  // the open display, for the end of the program
  bool open_ = false;
  bool takesInput_ = true;
  std::deque<PageEvent> events_;
  PointerQueue pointer_;
  TouchGesture touch_;
  bool touched_ = false;  // the arrow stays hidden from a touch until the mouse moves
  bool textEntry_ = false;
  uint32_t lastInput_ = 0;
  ShownPicture picture_;
  std::vector<uint8_t> textPixels_;  // the text screen's picture, colour indices
  uint32_t lastPresent_ = 0;
  double lastYield_ = 0;
  std::vector<uint8_t> screen_;  // the canvas's RGBA pixels
  uint8_t pointerImage_[16 * 16 * 4] = {};
};

WebDisplay* WebDisplay::shown_ = nullptr;

bool WebDisplay::open() {
  if (open_) return true;
  if (!pageHasCanvas()) return false;
  open_ = true;
  shown_ = this;
  listen(true);
  picture_.dirty = true;
  lastYield_ = emscripten_get_now();
  present();
  return true;
}

void WebDisplay::close() {
  if (!open_) return;
  setTextEntry(false);
  listen(false);
  events_.clear();
  open_ = false;
  shown_ = nullptr;
  showPointerImage(pointerImage_, 0, 0, false);
  // With the page's events gone no release can come: a button must not stay down.
  if (takesInput_) pointer_.drop();
}

// The page's keys and the mouse anywhere on it (a release outside the canvas still
// counts, as the window's does); touches on the canvas, where a tap is a left click.
void WebDisplay::listen(bool on) {
  const auto doc = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;
  void* self = on ? this : nullptr;
  emscripten_set_keydown_callback(doc, self, true, on ? onKey : nullptr);
  emscripten_set_mousedown_callback(doc, self, true, on ? onMouse : nullptr);
  emscripten_set_mouseup_callback(doc, self, true, on ? onMouse : nullptr);
  emscripten_set_mousemove_callback(doc, self, true, on ? onMouse : nullptr);
  emscripten_set_touchstart_callback("#screen", self, true, on ? onTouch : nullptr);
  emscripten_set_touchmove_callback("#screen", self, true, on ? onTouch : nullptr);
  emscripten_set_touchend_callback("#screen", self, true, on ? onTouch : nullptr);
  emscripten_set_touchcancel_callback("#screen", self, true, on ? onTouch : nullptr);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, true, on ? onBlur : nullptr);
}

EM_BOOL WebDisplay::onKey(int, const EmscriptenKeyboardEvent* key, void* self) {
  auto* display = static_cast<WebDisplay*>(self);
  PageEvent event{PageEvent::key};
  if (!keyEvent(*key, event)) return event.kind == PageEvent::fullscreen;
  // The browser grants fullscreen only while it handles the key itself.
  if (event.kind == PageEvent::fullscreen) {
    toggleFullscreen();
    return true;
  }
  display->queue(event);
  return true;
}

EM_BOOL WebDisplay::onMouse(int type, const EmscriptenMouseEvent* mouse, void* self) {
  auto* display = static_cast<WebDisplay*>(self);
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) display->touched_ = false;
  PageEvent move{PageEvent::move};
  display->pointerAt(mouse->clientX, mouse->clientY, move);
  display->queue(move);
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) return false;
  const int bit = buttonBit(mouse->button);
  if (bit != 0) display->queue({PageEvent::button, bit, type == EMSCRIPTEN_EVENT_MOUSEDOWN});
  return false;
}

// Touches of the canvas by their fingers; the page's own gestures are kept from it.
EM_BOOL WebDisplay::onTouch(int type, const EmscriptenTouchEvent* touch, void* self) {
  auto* display = static_cast<WebDisplay*>(self);
  display->touched_ = true;
  for (int i = 0; i < touch->numTouches; ++i) {
    const EmscriptenTouchPoint& point = touch->touches[i];
    if (!point.isChanged) continue;
    switch (type) {
      case EMSCRIPTEN_EVENT_TOUCHSTART: display->fingerDown(point); break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE: display->fingerMoved(point); break;
      case EMSCRIPTEN_EVENT_TOUCHEND: display->fingerUp(false); break;
      default: display->fingerUp(true); break;
    }
  }
  return true;
}

void WebDisplay::queueMove(const EmscriptenTouchPoint& point) {
  PageEvent move{PageEvent::move};
  pointerAt(point.clientX, point.clientY, move);
  queue(move);
}

// The first finger moves the pointer to its place; which button it is waits until the
// finger moves, stays or lifts. A second finger while that waits is the middle button.
void WebDisplay::fingerDown(const EmscriptenTouchPoint& point) {
  ++touch_.fingers;
  if (touch_.state == TouchGesture::none) {
    touch_ = {TouchGesture::pending, 1,      point.identifier, double(point.clientX),
              double(point.clientY), nowMs()};
    queueMove(point);
  } else if (touch_.state == TouchGesture::pending) {
    touch_.state = TouchGesture::middle;
    queueButton(middleButton, true);
  }
}

void WebDisplay::fingerMoved(const EmscriptenTouchPoint& point) {
  if (point.identifier != touch_.finger) return;
  if (touch_.state == TouchGesture::pending &&
      std::hypot(point.clientX - touch_.startX, point.clientY - touch_.startY) > touchSlop) {
    touch_.state = TouchGesture::left;
    queueButton(leftButton, true);
  }
  if (touch_.state == TouchGesture::left) queueMove(point);
}

// When the last finger lifts: a tap clicks, a held button is released. (A press that
// lasted long enough is the hint's even when no poll came meanwhile.)
void WebDisplay::fingerUp(bool cancelled) {
  if (touch_.fingers > 0) --touch_.fingers;
  if (touch_.fingers > 0) return;
  if (!cancelled) checkLongPress();
  switch (touch_.state) {
    case TouchGesture::pending:
      if (!cancelled) {
        queueButton(leftButton, true);
        queueButton(leftButton, false);
      }
      break;
    case TouchGesture::left: queueButton(leftButton, false); break;
    case TouchGesture::middle: queueButton(middleButton, false); break;
    case TouchGesture::none: break;
  }
  touch_.state = TouchGesture::none;
}

void WebDisplay::checkLongPress() {
  if (touch_.state != TouchGesture::pending || nowMs() - touch_.startMs < longPressMs) return;
  touch_.state = TouchGesture::middle;
  queueButton(middleButton, true);
}

// The lifting of a finger may come elsewhere too: the next touch starts afresh.
EM_BOOL WebDisplay::onBlur(int, const EmscriptenFocusEvent*, void* self) {
  auto* display = static_cast<WebDisplay*>(self);
  display->touch_ = {};
  display->queue({PageEvent::focusLost});
  return false;
}

void WebDisplay::queue(const PageEvent& event) {
  if (events_.size() >= eventQueueLimit) return;
  events_.push_back(event);
  wakeDisplay();
}

// The driver units of a place on the page: x 0..639 and y 0..199 across the canvas.
void WebDisplay::pointerAt(long clientX, long clientY, PageEvent& event) const {
  double box[4] = {};
  screenBox(box);
  const double width = std::max(box[2], 1.0), height = std::max(box[3], 1.0);
  event.a = static_cast<int>(std::floor((double(clientX) - box[0]) * pointerWidth / width));
  event.b = static_cast<int>(std::floor((double(clientY) - box[1]) * pointerHeight / height));
}

void WebDisplay::drainEvents() {
  while (!events_.empty()) {
    const PageEvent event = events_.front();
    events_.pop_front();
    handle(event);
  }
}

void WebDisplay::handle(const PageEvent& event) {
  if (event.kind == PageEvent::focusLost) {
    // The release may happen elsewhere; a button must not stay down.
    if (takesInput_) pointer_.drop();
    return;
  }
  lastInput_ = nowMs();
  if (!takesInput_) return;
  switch (event.kind) {
    case PageEvent::key: pushKey(static_cast<unsigned char>(event.a)); break;
    case PageEvent::extendedKey: pushExtendedKey(static_cast<unsigned char>(event.a)); break;
    case PageEvent::move: pointer_.move(event.a, event.b, nowMs()); break;
    case PageEvent::button: pointer_.setButton(event.a, event.b != 0, nowMs()); break;
    case PageEvent::fullscreen:
    case PageEvent::focusLost: break;
  }
}

void WebDisplay::poll(bool mayWait) {
  if (!open_) return;
  checkLongPress();
  pointer_.applyDue(nowMs());
  if (!mayWait) {
    drainEvents();
    presentIfDue();
    yieldIfLong();
    return;
  }
  presentIfDue();
  // A poll that need not rest runs on without letting the page run (the events it has
  // wait in order), so that a screen's checks follow each other as quickly as natively.
  const int rest = events_.empty() ? restMs() : 0;
  if (rest > 0) {
    restForEvent(rest);
    lastYield_ = emscripten_get_now();
  } else {
    yieldIfLong();
  }
  drainEvents();
  presentIfDue();
}

// A finger that may become a long press wakes the poll when it does.
int WebDisplay::restMs() const {
  const int rest = restBeforeNextEvent(
      {!pointer_.empty(), nowMs(), lastInput_, changePending(), lastPresent_, presentIntervalMs});
  if (touch_.state != TouchGesture::pending) return rest;
  const int untilLongPress = int(longPressMs) - int(nowMs() - touch_.startMs);
  return std::clamp(untilLongPress, 0, rest);
}

bool WebDisplay::arrowShown() const { return driverPointerShown() && (!touched_ || !takesInput_); }

void WebDisplay::setTextEntry(bool on) {
  if (on == textEntry_) return;
  textEntry_ = on;
  showPageTextEntry(on);
}

// A character or Enter or Backspace typed into the page's text field, as its key.
void WebDisplay::typed(int code) {
  if ((code >= 32 && code <= 126) || code == 8 || code == 13) queue({PageEvent::key, code});
}

// The page keeps showing the last picture after the program has ended: it must be
// the one the program drew last, which a poll may have held back.
void WebDisplay::presentLast() {
  if (shown_ != nullptr && shown_->changePending()) shown_->present();
}

void WebDisplay::yieldIfLong() {
  if (emscripten_get_now() - lastYield_ < longestWithoutYieldMs) return;
  emscripten_sleep(0);
  lastYield_ = emscripten_get_now();
}

// Once graphics is closed the canvas shows the text screen.
bool WebDisplay::changePending() const { return picture_.changed(arrowShown()); }

void WebDisplay::presentIfDue() {
  if (!changePending()) return;
  if (nowMs() - lastPresent_ < presentIntervalMs) return;
  present();
}

void WebDisplay::present() {
  picture_.take(arrowShown());
  lastPresent_ = nowMs();
  if (picture_.graphics) {
    presentGraphics();
  } else {
    presentText();
  }
}

void WebDisplay::presentGraphics() {
  Rgb colours[4];
  for (int i = 0; i < 4; ++i) colours[i] = paletteColour(currentMode(), i);
  const std::vector<uint8_t>& pixels = framebuffer();
  screen_.resize(pixels.size() * 4);
  for (std::size_t i = 0; i < pixels.size(); ++i) setPixel(&screen_[i * 4], colours[pixels[i] & 3]);
  showScreen(screen_.data(), screenWidth, screenHeight);
  const int left = mouseDriver.x - mouseDriver.shape.hotSpotX;
  const int top = mouseDriver.y - mouseDriver.shape.hotSpotY;
  for (int row = 0; row < 16; ++row) {
    for (int column = 0; column < 16; ++column) {
      const int x = left + column, y = top + row;
      const bool inside = x >= 0 && x < pointerWidth && y >= 0 && y < pointerHeight;
      const int index = inside ? pointerPixel(x, y) : -1;
      uint8_t* out = &pointerImage_[(row * 16 + column) * 4];
      setPixel(out, colours[index < 0 ? 0 : index]);
      out[3] = index < 0 ? 0 : 255;
    }
  }
  showPointerImage(pointerImage_, left, top, picture_.pointer.shown);
}

// The text screen at its own size, 640x200, which the page scales to the same box.
void WebDisplay::presentText() {
  drawTextPicture(textScreen, textPixels_);
  Rgb colours[16];
  for (int i = 0; i < 16; ++i) colours[i] = textColour(i);
  screen_.resize(textPixels_.size() * 4);
  for (std::size_t i = 0; i < textPixels_.size(); ++i) {
    setPixel(&screen_[i * 4], colours[textPixels_[i] & 15]);
  }
  showScreen(screen_.data(), textPictureWidth, textPictureHeight);
  showPointerImage(pointerImage_, 0, 0, false);
}

}  // namespace

// What is typed into the page's text field, from the page (page.js).
extern "C" EMSCRIPTEN_KEEPALIVE void typedOnPage(int code) {
  if (WebDisplay* display = WebDisplay::shown()) display->typed(code);
}

bool windowSystemAvailable() { return pageHasCanvas(); }

bool runsInPage() { return true; }

std::unique_ptr<Display> makeWindowDisplay() { return std::make_unique<WebDisplay>(); }

void presentLastPicture() { WebDisplay::presentLast(); }
