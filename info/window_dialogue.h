// The program's own dialogue: the talk window, the choice menus, the name-entry dialogs, the
// pickers, the list windows and the information windows. A test of a window derives from it to
// answer only the steps around the window it looks at.
#pragma once

#include "info/dialogue.h"

class WindowDialogue : public Dialogue {
public:
    void Open(uint32_t speaker, WindowId over) override;
    void Close() override;
    bool IsTalking() const override;
    void OnSay(const TalkLine& line) override;
    bool OnAsk(const TalkLine& line) override;
    int32_t Menu(const MenuRequest& menu) override;
    bool Enter(const EntryRequest& entry) override;
    int32_t Pick(PickRequest& pick) override;
    bool IsMarked(int32_t position) const override;
    void ShowList(const ListRequest& list) override;
    int32_t Browse(InfoRequest& info) override;
    // The windows keep no trace.
    void OnTrace(const char*, uint32_t, const char*) override {}
};

// The one instance, in use unless a script stands in for it.
WindowDialogue& TheWindowDialogue();
