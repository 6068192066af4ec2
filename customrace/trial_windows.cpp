// The trial data window: its tabs' rows and the window that pages through them.
#include "customrace/trial_windows.h"

#include <algorithm>
#include <iterator>

#include "framework/app.h"
#include "framework/display.h"
#include "framework/font.h"
#include "framework/text_format.h"
#include "framework/wait.h"
#include "gamekit/buttons.h"
#include "gamekit/dialog_window.h"
#include "gamekit/modal.h"
#include "gamekit/scroll_bar.h"
#include "media/message_text.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"

namespace {

constexpr uint32_t kMessageLocked = 35064;
constexpr uint32_t kMessageFirstPreset = 35065;
constexpr uint32_t kMessageFirstAward = 35093;

constexpr uint16_t kCloseCommand = 197, kFirstTabCommand = 198;
constexpr uint16_t kScrollCodes[] = {57345, 57346, 57350, 57353, 57355, 57356};
constexpr int32_t kBackground = 110;
constexpr int32_t kRowPitch = 24;
constexpr int32_t kVisibleRows = 17;
constexpr uint16_t kInk = 0x0421;

// Where each tab draws: its list area, its picture and the scroll bar's column.
struct TabLook {
    Rect list;
    int32_t picture;
    bool keyed;
    Point pictureAt;
    int32_t barX;
};
constexpr TabLook kTabs[kTrialDataTabs] = {
    {{208, 72, 328, 416}, 86, true, {192, 40}, 552},
    {{48, 72, 688, 416}, 1832, false, {32, 40}, 752},
    {{136, 72, 512, 416}, 1833, false, {120, 40}, 664},
};
const char* const kTabCaptions[kTrialDataTabs] = {"記録", "代走馬", "表彰"};

class TrialDataWindow : public DialogWindow {
public:
    explicit TrialDataWindow(const TrialData& data) : data_(data) {
        Create(1, 0x8000, 0, 0, 800, 600, FixedPositions(0, 0), 0);
        for (uint32_t t = 0; t < kTrialDataTabs; ++t) {
            tabs_[t] = new TextButton(static_cast<uint16_t>(kFirstTabCommand + t),
                                      Rect{200 + 120 * static_cast<int32_t>(t), 552, 112, 32}, kTabCaptions[t], 0xFFFF);
            AddChild(tabs_[t]);
        }
        close_ = new TextButton(kCloseCommand, Rect{656, 552, 128, 32}, "閉じる", 0xFFFF);
        AddChild(close_);
        AddChild(&bar_);
        ShowTab(0);
    }
    ~TrialDataWindow() override {
        for (TextButton* b : tabs_) {
            RemoveChild(b);
            delete b;
        }
        RemoveChild(close_);
        delete close_;
        RemoveChild(&bar_);
        Hide();
    }

    void ShowTab(uint32_t tab) {
        tab_ = tab;
        rows_ = TrialDataRowCount(data_, tab);
        first_ = 0;
        const TabLook& look = kTabs[tab];
        bar_.Place(Rect{look.barX, look.list.y, 16, look.list.h});
        bar_.SetRange(0, std::max<uint32_t>(rows_, 1), kVisibleRows, 0);
        bar_.SetStyles(3, 3, 3);
    }

    void Paint() override {
        ScopedUpdateHold hold;
        Clear();
        DrawPictureByKey(g_KeyedArchives[kSceneArchive], kBackground, 0, 0, 0, *this);
        const TabLook& look = kTabs[tab_];
        if (look.keyed) {
            DrawPictureByKey(g_KeyedArchives[kSceneArchive], look.picture, look.pictureAt.x, look.pictureAt.y, 0, *this);
        } else {
            DrawPicture(g_PackPictureCache, look.picture, look.pictureAt.x, look.pictureAt.y, 4, *this, 1);
        }
        SelectDefaultFont();
        SetTextColor(4, kInk, 0);
        for (int32_t r = 0; r < kVisibleRows && first_ + static_cast<uint32_t>(r) < rows_; ++r) {
            const std::string row = TrialDataRow(data_, tab_, first_ + static_cast<uint32_t>(r));
            DrawTextAt(look.list.x, look.list.y + kRowPitch * r + 4, row.c_str());
        }
    }

    int OnRightButton(InputEvent&) override {
        g_ModalResult = 0;
        return 1;
    }
    int OnLeftButton(InputEvent& event) override { return Widget::OnLeftButton(event); }

    void OnNotify(InputEvent& event) override {
        if (event.type == kEventRightButton || event.code == kCloseCommand) {
            g_ModalResult = 0;
            return;
        }
        if (event.type != kEventLeftButton) return;
        if (event.code >= kFirstTabCommand && event.code < kFirstTabCommand + kTrialDataTabs) {
            const uint32_t tab = event.code - kFirstTabCommand;
            if (tab == tab_) return;
            ShowTab(tab);
            Redraw();
            return;
        }
        if (std::find(std::begin(kScrollCodes), std::end(kScrollCodes), event.code) != std::end(kScrollCodes)) {
            const uint32_t last = rows_ > kVisibleRows ? rows_ - kVisibleRows : 0;
            first_ = std::min(bar_.position, last);
            Redraw();
        }
    }

private:
    const TrialData& data_;
    uint32_t tab_ = 0;
    uint32_t rows_ = 0;
    uint32_t first_ = 0;
    TextButton* tabs_[kTrialDataTabs] = {};
    TextButton* close_ = nullptr;
    VScrollBar bar_;
};

}  // namespace

uint32_t TrialDataRowCount(const TrialData& data, uint32_t tab) {
    if (tab == 1) return kPresetCount;
    if (tab == 2) return kTrialAwards;
    uint8_t places[kTrialRecords];
    return TrialRecordPlaces(data, places);
}

std::string TrialDataRow(const TrialData& data, uint32_t tab, uint32_t row) {
    char text[160] = {};
    if (tab == 0) {
        uint8_t places[kTrialRecords];
        if (row >= TrialRecordPlaces(data, places)) return "";
        FormatString(text, "%y 　%-18s　 %5d　%y　%y", places[row] + 1, data.RecordName(row), data.RecordScore(row),
                     data.RecordLevel(row) + 1, data.RecordUses(row));
    } else if (tab == 1) {
        if (row >= kPresetCount) return "";
        if (data.Unlocked(row)) {
            const std::string description = GetMessageText(kMessageFirstPreset + row);
            FormatString(text, "%-18s　　%s", GetPresetName(row), description.c_str());
        } else {
            const std::string locked = GetMessageText(kMessageLocked);
            FormatString(text, "%-18s　　%s", locked.c_str(), locked.c_str());
        }
    } else {
        if (row >= kTrialAwards) return "";
        FormatString(text, "%s", GetMessageText(data.Award(row) ? kMessageFirstAward + row : kMessageLocked));
    }
    return text;
}

void RunTrialDataWindow(const TrialData& data) {
    TrialDataWindow window(data);
    window.Show();
    window.Redraw();
    RunModal(g_MainWindowId);
}
