// The wire declaration of the crash prompt's report.
#include "zuno/domain/crash_report_dto.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

// Every field is listed without nullable, so a fact that is not known has to be expressed within
// the field's own value.
template <>
struct Declare<CrashReportDto> {
    static const auto& get() {
        // diagnostics repeats the report as one text beside the separate fields, so a fact added
        // to the report may have to go into both.
        static const auto d =
            record<CrashReportDto>("CrashReportDto", "zuno_lib::crash")
                .doc({"The report as the dialog shows it: redacted, fields capped."})
                .rename_all(Rename::CamelCase)
                .fields(field(&CrashReportDto::version, "version"),
                        field(&CrashReportDto::timestamp, "timestamp"),
                        field(&CrashReportDto::message, "message"),
                        field(&CrashReportDto::location, "location"),
                        field(&CrashReportDto::thread, "thread"),
                        field(&CrashReportDto::backtrace, "backtrace"),
                        field(&CrashReportDto::diagnostics, "diagnostics")
                            .doc({"The whole report as plain text, for the clipboard and the "
                                  "\"view report\" area."}));
        return d;
    }
};

// Has to stay below the Declare block, whose get() has a deduced return type.
ZUNO_WIRE_DEFINE_RECORD_CODEC(CrashReportDto)

}  // namespace zuno::domain::wire
