// What the news and the update ask of the running program.
#pragma once

#include "update/update_win.h"

namespace bw {

struct Program;

class UpdateLink final : public UpdateHost {
public:
    explicit UpdateLink(Program& program) : p_(program) {}

    void SaveProgress() override;
    void RefreshSettings() override;
    void ShowNewsBalloon(std::u16string_view text) override;
    void ShowUpdateBalloon() override;

private:
    Program& p_;
};

}  // namespace bw
