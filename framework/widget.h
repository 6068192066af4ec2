// The three base classes of every window: Panel (drawable), HitRegion (clickable) and Widget.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/geometry.h"
#include "framework/input_event.h"
#include "framework/text_format.h"   // text output block of Panel (Print)

class Widget;
class Screen;

// WidgetFlags.
constexpr uint16_t kWidgetActive = 0x0001;
constexpr uint16_t kWidgetShown = 0x0002;
constexpr uint16_t kWidgetNoTicks = 0x0004;
constexpr uint16_t kWidgetStopTicks = 0x0008;
constexpr uint16_t kWidgetNoPixels = 0x0010;
constexpr uint16_t kWidgetModeMask = 0x00E0;
constexpr uint16_t kWidgetSlides = 0x0800;
constexpr uint16_t kWidgetNoRepaint = 0x1000;
constexpr uint16_t kWidgetModal = 0x2000;
constexpr uint16_t kWidgetStaysOnTop = 0x4000;
constexpr uint16_t kWidgetNoRaise = 0x8000;

inline int WidgetMode(uint16_t flags) { return (flags >> 5) & 7; }
inline constexpr uint16_t WidgetModeFlags(int mode) { return static_cast<uint16_t>((mode & 7) << 5); }
inline bool IsWidgetId(uint32_t id) { return (id & 0xF000) == 0xF000; }

// Position and size seen by both the Panel and the HitRegion part.
struct SharedGeometry {
    int32_t x = 0, y = 0, w = 0, h = 0;
};

// The display's record of one off-screen image (RGB555, bottom-up rows: pixel (x, y) is element
// (imageH - 1 - y) * imageW + x of `pixels`).
struct DisplayRegion {
    DisplayRegion* prev = nullptr;
    DisplayRegion* next = nullptr;
    uint16_t* pixels = nullptr;   // null when the region has no image
    int32_t imageW = 0, imageH = 0;
    int32_t rowDirection = 1;
    Widget* owner = nullptr;
    bool linked = false;
    std::unique_ptr<uint16_t[]> storage;   // owns `pixels`
    uint64_t writes = 0;                   // drawings into the image (see Display::NotePixelWrite)
};

struct LineStyle {
    uint32_t colour = 0, colour2 = 0, mode = 0;
};

struct TextStyle {
    uint32_t colour = 0, shade = 0, mode = 4;
};

// Where a panel's drawing lands: the image it draws into, its place on it and its view, and the
// image's size (0 x 0 without pixels). Two paints with the same inputs at the same place leave the
// same pixels, which is what kept paints compare.
struct PanelPlace {
    const void* target = nullptr;
    int32_t x = 0, y = 0;
    int32_t viewX = 0, viewY = 0, viewW = 0, viewH = 0;
    int32_t imageW = 0, imageH = 0;
    bool operator==(const PanelPlace&) const = default;
};

class Panel {
public:
    Panel();
    virtual ~Panel() = default;
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    // Slot 0 of the drawable part: one character at (x, y) (the text output fills this in).
    virtual void DrawChar(int32_t x, int32_t y, uint16_t code);

    void AttachToParent(WindowId screenId, Widget* widget);
    void SetParent(Widget* widget) { target = widget; }
    void SetViewRect(const Rect& rect) { view = rect; }
    void SetBounds(const Rect& rect);
    Point GetScreenOrigin() const;

    // Drawing; coordinates are the panel's own, clipped to the view rectangle and the target image.
    void SetLineStyle(uint32_t mode, uint32_t colour, uint32_t colour2);
    void SetTextColor(uint32_t mode, uint32_t colour, uint32_t shade);
    void Clear();
    void Darken(uint32_t amount);
    void SetPixel(int32_t x, int32_t y, uint32_t colour);
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t pattern, int mode, uint32_t colour);
    // kind 0 fill, 1 frame, 2 tile fill with the fill pattern.
    void DrawBox(int32_t x, int32_t y, int32_t w, int32_t h, int kind, int mode, uint32_t colour);
    // h rows of w bits, each row starting on a new byte, top bit first.
    void DrawGlyph(int32_t x, int32_t y, int32_t w, int32_t h, int mode, const uint8_t* bits);
    // A w x h image stored top-down (row stride w).
    void BlitImage(int32_t x, int32_t y, int32_t w, int32_t h, int mode, const uint16_t* pixels, int level);
    void StretchBlit(int32_t x, int32_t y, int32_t dw, int32_t dh, int mode, const uint16_t* pixels, int32_t sw,
                     int32_t sh);
    // A stored sw x sh picture put into the block (x, y, dw, dh): the pictures' clipped drawing.
    void BlitPart(int32_t x, int32_t y, int32_t dw, int32_t dh, int mode, const uint16_t* pixels, int32_t sw,
                  int32_t sh) {
        StretchBlit(x, y, dw, dh, mode, pixels, sw, sh);
    }
    void Tint(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour, int level);
    // Copies the block's pixels into the buffer (row stride w); true when every pixel of it was
    // read, false when some (or all) lay outside what the panel can draw on and were left alone.
    bool ReadPixels(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t* buffer);
    // The block of the source panel copied onto the same block of this one, as ReadPixels and a
    // copying BlitImage would do through a buffer. Only when the block lies whole on both panels;
    // false, with nothing copied, otherwise.
    bool CopyBlockFrom(const Panel& source, int32_t x, int32_t y, int32_t w, int32_t h);
    PanelPlace GetPlace() const;
    void MoveArea(int32_t x, int32_t y, int32_t w, int32_t h, int32_t dx, int32_t dy);

    SharedGeometry* geom;          // points at the shared record (own or the widget's)
    Widget* target = nullptr;      // image the panel draws into; null = the back buffer
    Rect view{0, 0, 0, 0};
    Point textCursor{0, 0};
    int32_t textField = 0;
    int32_t lineHeight = 20;
    LineStyle lineStyle;
    TextStyle textStyle;
    int32_t textField2 = 0, textField3 = 0;
    uint16_t fillPattern[16] = {};
    Rect heldDirty{0, 0, 0, 0};

    // ---- Text output (framework/text_output.cpp) -----------------------------------------------
    // Draws at the text cursor until the NUL or until maxBytes bytes are consumed (a tab counts up
    // to the next multiple of 8), inside one display update hold.
    void DrawText(const char* text, uint32_t maxBytes = 0xFFFF);
    // Cursor and line start x to x, cursor y to y, then DrawText.
    void DrawTextAt(int32_t x, int32_t y, const char* text, uint32_t maxBytes = 0xFFFF);
    // A text longer than maxBytes is drawn whole with narrow glyphs; the narrow switch is 0 after.
    void DrawTextFit(const char* text, uint32_t maxBytes);
    void DrawTextFitAt(int32_t x, int32_t y, const char* text, uint32_t maxBytes);
    // Formats straight into this panel's text output (FormatCore), inside one update hold.
    void PrintArgs(const char* format, const FormatArg* args, size_t count);
    template <typename... Args>
    void Print(const char* format, const Args&... args) {
        if constexpr (sizeof...(Args) == 0) {
            PrintArgs(format, nullptr, 0);
        } else {
            const FormatArg list[] = {FormatArg(args)...};
            PrintArgs(format, list, sizeof...(Args));
        }
    }
    template <typename... Args>
    void PrintAt(int32_t x, int32_t y, const char* format, const Args&... args) {
        MoveTextCursor(x, y);
        Print(format, args...);
    }
    // One byte into the escape and Shift-JIS state machine.
    void PutChar(uint8_t byte);
    void MoveTextCursor(int32_t x, int32_t y);
    // The text fields: where a line break returns to, the escape state (0 idle, 1 after an escape,
    // 2-7 waiting for an escape's digit, 0x81 and above a pending lead byte) and dithering.
    int32_t& LineStartX() { return textField; }
    int32_t& EscapeState() { return textField2; }
    int32_t& Dithering() { return textField3; }
    // ---- end of text output --------------------------------------------------------------------

protected:
    SharedGeometry ownGeom_;
};

class HitRegion {
public:
    HitRegion();
    HitRegion(uint16_t id, const Rect& rect, uint16_t order);
    HitRegion(uint16_t id, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t order);
    // A region still held in an owner's list leaves it, so the list never keeps a dead link.
    virtual ~HitRegion();
    HitRegion(const HitRegion&) = delete;
    HitRegion& operator=(const HitRegion&) = delete;

    // Slots of the clickable part, in order.
    virtual void Delete(int flags);
    virtual void SetZOrder(uint16_t order) { this->order = order; }
    virtual void SetOwner(Widget* owner) { this->owner = owner; }
    virtual int OnLeftButton(InputEvent& event) { return HitTest(event); }
    virtual int OnRightButton(InputEvent& event) { return HitTest(event); }
    virtual int OnKey(InputEvent& event) { return 0; }
    virtual int OnWheel(InputEvent& event) { return HitTest(event); }
    virtual void Redraw() {}

    int HitTest(InputEvent& event);
    // Press tracking of buttons: takes the click only when the button is released over it.
    int TrackButton(InputEvent& event);
    Widget* GetRootWidget();
    Rect GetRect() const { return Rect{geom->x, geom->y, geom->w, geom->h}; }
    // The widget behind this region when it is one, else null.
    virtual Widget* AsWidget() { return nullptr; }

    // The pressed state that TrackButton drives; buttons keep it in their state byte and redraw
    // their face when it changes.
    virtual int IsPressed() { return trackPressed_; }
    virtual void ShowPressed(int pressed) { trackPressed_ = pressed ? 1 : 0; }

    SharedGeometry* geom;
    uint16_t id = 0;
    uint16_t order = 0xFFFF;
    HitRegion* prev = nullptr;     // nearer the first child; "above" on a screen's stack
    HitRegion* next = nullptr;     // "below" on a screen's stack
    Widget* owner = nullptr;

protected:
    SharedGeometry ownGeom_;
    int trackPressed_ = 0;
};

class Widget : public Panel, public HitRegion {
public:
    Widget();
    Widget(WindowId screenId, uint16_t id, uint16_t flags, const Rect& rect, uint16_t order);
    Widget(WindowId screenId, uint16_t id, uint16_t flags, int32_t x, int32_t y, int32_t w,
           int32_t h, uint16_t order);
    ~Widget() override;

    // Drawable-part slots after DrawChar.
    virtual int IsSlidable() { return flags & kWidgetSlides; }
    virtual void Show();
    virtual void Hide();
    virtual void OnNotify(InputEvent& event) {}
    virtual void OnTick(InputEvent& event) {}
    virtual void Paint() {}

    // Clickable-part slots.
    void Delete(int flags) override;
    int OnLeftButton(InputEvent& event) override;
    int OnRightButton(InputEvent& event) override;
    int OnKey(InputEvent& event) override;
    int OnWheel(InputEvent& event) override;
    void Redraw() override;
    Widget* AsWidget() override { return this; }

    void Create(WindowId screenId, uint16_t id, uint16_t flags, int32_t x, int32_t y, int32_t w,
                int32_t h, uint16_t order);
    void AddChild(HitRegion* child);
    void RemoveChild(HitRegion* child);
    void ReorderChild(HitRegion* child, uint16_t low);
    void ResetOrder();
    void MoveResize(int32_t x, int32_t y, int32_t w, int32_t h);
    void Resize(int32_t w, int32_t h);
    void MoveBy(Point delta);
    void TrackMouse();
    void SetClipRect(const Rect& rect);
    uint32_t HoldRedraw(int on);
    void InvalidateRect(const Rect& rect);
    void RepaintRect(const Rect& rect);
    void DarkenTree(int amount);
    void ComposeTree(const Rect& rect);
    void Notify(InputEvent& event);
    void UpdateOrigin();
    WindowId GetScreenId() const { return screenId; }
    // Absolute rectangle on the window (place plus the owners' places, with the size).
    Rect GetWindowRect() const;
    Screen* GetScreen() const;
    bool HasImage() const { return region.pixels != nullptr; }

    // Stack links on the screen share the child-list links.
    Widget* Above() const { return prev ? prev->AsWidget() : nullptr; }
    Widget* Below() const { return next ? next->AsWidget() : nullptr; }

    SharedGeometry sharedGeom;
    WindowId screenId = kMainWindowId;
    uint16_t flags = 0;
    Point place{0, 0};
    Rect* clipRect = nullptr;
    HitRegion* firstChild = nullptr;
    HitRegion* lastChild = nullptr;
    DisplayRegion region;
    uint32_t holdCount = 0;
    uint16_t blendColour = 0;
    int32_t blendLevel = 1;

private:
    // The mouse slots share one walk; `slot` picks the children's operation.
    int DispatchMouse(InputEvent& event, int (HitRegion::*slot)(InputEvent&));
    // Releases what the widget holds outside itself (Delete without freeing, and the destructor).
    void ReleaseResources();
};

// Standard slot bodies shared by many window classes.
void IgnoreEvent(InputEvent& event);
void EmptyPaint();
void EmptyBodyArg(int arg);
void EmptyBody();
int ReturnZeroBody();
int SwallowEvent(InputEvent& event);
int RefuseEvent(InputEvent& event);
int CloseOnRightButton(InputEvent& event);
int CloseOnRightButtonIfAllowed(Widget* w, InputEvent& event);
void HideAndDeleteContent(Widget* w, Widget*& content);
// The Hide of windows that have nothing of their own to take down: Widget::Hide.
void ForwardHide(Widget* w);
