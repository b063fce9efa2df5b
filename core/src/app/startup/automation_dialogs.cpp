/*
 * Supplies a dialog service that answers from a file, or null unless the launch has `--automation`
 * and ZUNO_AUTOMATION_DIALOGS is not empty.
 */
#include "zuno/core/app/automation_dialogs.hpp"

#include "zuno/core/app/safe_mode.hpp"
#include "zuno/core/dialogs/answers_file_dialog_service.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::app {

std::shared_ptr<dialogs::DialogService> automation_dialogs(const EnvLookup& env,
                                                           std::span<const std::string> args) {
    // The argument is tested first, so the variable alone, perhaps inherited from a shell, has no
    // effect.
    if (!has_automation_argument(args)) {
        return nullptr;
    }
    auto answers = env("ZUNO_AUTOMATION_DIALOGS");
    if (!answers || answers->empty()) {
        return nullptr;
    }
    domain::log::info("zuno_lib::app", "Native dialogs are answered from a file",
                      {{"answers", *answers}});
    return std::make_shared<dialogs::AnswersFileDialogService>(*answers);
}

}  // namespace zuno::core::app
