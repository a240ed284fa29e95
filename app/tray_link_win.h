// What the tray menu's commands ask of the running program.
#pragma once

#include "shell/tray_menu.h"

namespace bw {

struct Program;

class TrayLink final : public TrayHost {
public:
    explicit TrayLink(Program& program) : p_(program) {}

    void Save() override;
    void OpenSettings() override;
    void RefreshSettings() override;
    void Quit() override;
    bool StripShown() const override;
    void SetStripShown(bool shown) override;
    bool DebugShown() const override;
    void SetDebugShown(bool shown) override;
    void RequestViewsRebuild() override;

private:
    Program& p_;
};

}  // namespace bw
