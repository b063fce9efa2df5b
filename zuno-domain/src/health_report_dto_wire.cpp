// The wire declarations of the library health report.
#include "zuno/domain/health_report_dto.hpp"

#include <string_view>

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

namespace {
// One shared constant keeps the module name the same in all the declarations below. The unnamed
// namespace makes it private to this source file, so it cannot clash with a constant of the same
// name elsewhere.
constexpr std::string_view kHealthModule = "zuno_lib::ipc::health";
}  // namespace

// Sums up one scan run. When `complete` is false the scan stopped early, so its counters may cover
// only part of the files, and a low `files_seen` is then no proof that files have gone.
template <>
struct Declare<ScanRunDto> {
    static const auto& get() {
        static const auto d =
            record<ScanRunDto>("ScanRunDto", kHealthModule)
                .rename_all(Rename::CamelCase)
                .fields(field(&ScanRunDto::finished_at, "finished_at"),
                        field(&ScanRunDto::duration_ms, "duration_ms"),
                        field(&ScanRunDto::files_seen, "files_seen"),
                        field(&ScanRunDto::files_read, "files_read"),
                        field(&ScanRunDto::files_saved, "files_saved"),
                        field(&ScanRunDto::files_missing, "files_missing"),
                        field(&ScanRunDto::issues, "issues"),
                        field(&ScanRunDto::complete, "complete").doc({"The scan ran to the end."}));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(ScanRunDto)

template <>
struct Declare<RootHealthDto> {
    static const auto& get() {
        // `status` and `enabled` are separate facts: a music folder can be switched on and still
        // be `offline`. The counts here belong to this one root, while the lists of the full
        // report cover the catalog.
        static const auto d =
            record<RootHealthDto>("RootHealthDto", kHealthModule)
                .rename_all(Rename::CamelCase)
                .fields(field(&RootHealthDto::id, "id"), field(&RootHealthDto::path, "path"),
                        field(&RootHealthDto::enabled, "enabled"),
                        field(&RootHealthDto::status, "status").doc({"`ok` or `offline`."}),
                        field(&RootHealthDto::last_scan_at, "last_scan_at"),
                        field(&RootHealthDto::tracks, "tracks"),
                        field(&RootHealthDto::missing, "missing"),
                        field(&RootHealthDto::issues, "issues"),
                        field(&RootHealthDto::last_scan, "last_scan"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(RootHealthDto)

template <>
struct Declare<ScanIssueDto> {
    static const auto& get() {
        // `root_id` lets a reader match an issue to the `id` of a `RootHealthDto`, and so to the
        // music folder it was found in.
        static const auto d =
            record<ScanIssueDto>("ScanIssueDto", kHealthModule)
                .rename_all(Rename::CamelCase)
                .fields(field(&ScanIssueDto::root_id, "root_id"),
                        field(&ScanIssueDto::path, "path"), field(&ScanIssueDto::reason, "reason"),
                        field(&ScanIssueDto::detected_at, "detected_at"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(ScanIssueDto)

template <>
struct Declare<ScanIssueListDto> {
    static const auto& get() {
        // `total` is sent beside `rows` because the rows are capped. With 1200 issues, `total`
        // says 1200 while `rows` may hold far fewer, so a reader must show `total` as the count
        // and not the length of `rows`.
        static const auto d = record<ScanIssueListDto>("ScanIssueListDto", kHealthModule)
                                  .rename_all(Rename::CamelCase)
                                  .fields(field(&ScanIssueListDto::total, "total"),
                                          field(&ScanIssueListDto::rows, "rows"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(ScanIssueListDto)

template <>
struct Declare<MissingTrackDto> {
    static const auto& get() {
        // The track keeps its `id` although its file is gone. `path` is the last known place, so
        // it serves to tell the user where to look and is not a file to open.
        static const auto d =
            record<MissingTrackDto>("MissingTrackDto", kHealthModule)
                .rename_all(Rename::CamelCase)
                .fields(field(&MissingTrackDto::id, "id"),
                        field(&MissingTrackDto::path, "path").doc({"Where the file last was."}),
                        field(&MissingTrackDto::title, "title"),
                        field(&MissingTrackDto::artist, "artist"),
                        field(&MissingTrackDto::missing_since, "missing_since"),
                        field(&MissingTrackDto::size_bytes, "size_bytes"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(MissingTrackDto)

template <>
struct Declare<MissingListDto> {
    static const auto& get() {
        // Follows the same pattern as `ScanIssueListDto`: an exact total with capped rows, here
        // with missing tracks as the rows.
        static const auto d = record<MissingListDto>("MissingListDto", kHealthModule)
                                  .rename_all(Rename::CamelCase)
                                  .fields(field(&MissingListDto::total, "total"),
                                          field(&MissingListDto::rows, "rows"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(MissingListDto)

template <>
struct Declare<DuplicateMemberDto> {
    static const auto& get() {
        // Size and length are sent for each member so that copies can be compared. In a `SameTags`
        // group the members are different files, which may differ in size and slightly in length.
        static const auto d = record<DuplicateMemberDto>("DuplicateMemberDto", kHealthModule)
                                  .rename_all(Rename::CamelCase)
                                  .fields(field(&DuplicateMemberDto::id, "id"),
                                          field(&DuplicateMemberDto::path, "path"),
                                          field(&DuplicateMemberDto::title, "title"),
                                          field(&DuplicateMemberDto::artist, "artist"),
                                          field(&DuplicateMemberDto::duration_ms, "duration_ms"),
                                          field(&DuplicateMemberDto::size_bytes, "size_bytes"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(DuplicateMemberDto)

template <>
struct Declare<DuplicateGroupDto> {
    static const auto& get() {
        // `total` may be larger than the number of `members`. A group of 8 tracks that lists 3
        // members has 5 more that were not sent, so a reader must not treat `members` as the whole
        // group.
        static const auto d =
            record<DuplicateGroupDto>("DuplicateGroupDto", kHealthModule)
                .rename_all(Rename::CamelCase)
                .fields(field(&DuplicateGroupDto::kind, "kind"),
                        field(&DuplicateGroupDto::total, "total")
                            .doc({"Tracks in the group (`members` lists the first few)."}),
                        field(&DuplicateGroupDto::members, "members"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(DuplicateGroupDto)

template <>
struct Declare<DuplicateListDto> {
    static const auto& get() {
        // `total` counts groups and `extra_files` counts files. Groups of 3 and 2 tracks give a
        // `total` of 2 and an `extra_files` of (3 - 1) + (2 - 1) = 3. Neither can be worked out
        // from `rows`, since the lists are capped.
        static const auto d =
            record<DuplicateListDto>("DuplicateListDto", kHealthModule)
                .rename_all(Rename::CamelCase)
                .fields(field(&DuplicateListDto::total, "total").doc({"Groups."}),
                        field(&DuplicateListDto::extra_files, "extra_files")
                            .doc({"Copies beyond one per group: what removing the duplicates "
                                  "would free."}),
                        field(&DuplicateListDto::rows, "rows"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(DuplicateListDto)

template <>
struct Declare<IncompleteTrackDto> {
    static const auto& get() {
        // The `no_title`, `no_artist` and `no_album` members state which tags this one track
        // lacks, so a reader does not have to infer it from the text members.
        static const auto d = record<IncompleteTrackDto>("IncompleteTrackDto", kHealthModule)
                                  .rename_all(Rename::CamelCase)
                                  .fields(field(&IncompleteTrackDto::id, "id"),
                                          field(&IncompleteTrackDto::path, "path"),
                                          field(&IncompleteTrackDto::title, "title"),
                                          field(&IncompleteTrackDto::artist, "artist"),
                                          field(&IncompleteTrackDto::album, "album"),
                                          field(&IncompleteTrackDto::no_title, "no_title"),
                                          field(&IncompleteTrackDto::no_artist, "no_artist"),
                                          field(&IncompleteTrackDto::no_album, "no_album"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(IncompleteTrackDto)

template <>
struct Declare<IncompleteListDto> {
    static const auto& get() {
        // A track that lacks several tags is still one track in `total`. One without title and
        // artist falls under both `no_title` and `no_artist`, so the three per-tag members can add
        // up to more than `total` and must not be used to compute it.
        static const auto d = record<IncompleteListDto>("IncompleteListDto", kHealthModule)
                                  .rename_all(Rename::CamelCase)
                                  .fields(field(&IncompleteListDto::total, "total")
                                              .doc({"Tracks lacking at least one tag."}),
                                          field(&IncompleteListDto::no_title, "no_title"),
                                          field(&IncompleteListDto::no_artist, "no_artist"),
                                          field(&IncompleteListDto::no_album, "no_album"),
                                          field(&IncompleteListDto::rows, "rows"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(IncompleteListDto)

template <>
struct Declare<HealthReportDto> {
    static const auto& get() {
        // Gathers the lists declared above into one answer. The cap shortens only the rows, so the
        // totals inside each list remain the figures to show.
        static const auto d =
            record<HealthReportDto>("HealthReportDto", kHealthModule)
                .doc({"Everything wrong with the catalog. Lists are capped; the totals are exact."})
                .rename_all(Rename::CamelCase)
                .fields(field(&HealthReportDto::roots, "roots"),
                        field(&HealthReportDto::issues, "issues"),
                        field(&HealthReportDto::missing, "missing"),
                        field(&HealthReportDto::duplicates, "duplicates"),
                        field(&HealthReportDto::incomplete, "incomplete"));
        return d;
    }
};

// Like the other codec lines, this one follows its specialization, because the deduced return type
// of `get()` is not known until its body has been seen.
ZUNO_WIRE_DEFINE_RECORD_CODEC(HealthReportDto)

}  // namespace zuno::domain::wire
