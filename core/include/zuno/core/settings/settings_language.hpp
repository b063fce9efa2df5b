#pragma once
// The interface language of the native surfaces: the general settings' `language` as it now
// stands.
#include <memory>
#include <optional>
#include <string>

#include "zuno/core/locale/locale.hpp"
#include "zuno/core/settings/settings_service.hpp"

namespace zuno::core {

class SettingsLanguage final : public locale::LanguageSource {
  public:
    explicit SettingsLanguage(const SettingsService& settings) : settings_(settings) {}
    std::optional<std::string> current_language() const override {
        return settings_.snapshot()->general.language;
    }

  private:
    const SettingsService& settings_;
};

}  // namespace zuno::core
