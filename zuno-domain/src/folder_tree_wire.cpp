// The wire declarations of the folder view's request and answer.
#include "zuno/domain/folder_tree.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

// Names one folder by its root and a path relative to that root. With camel-case renaming the
// members travel as `rootId` and `relPath`.
template <>
struct Declare<FolderTreeArgs> {
    static const auto& get() {
        // An empty `rel_path` is a valid request and asks for the top level of the root.
        // `Rock/Live` asks for the folder `Live` inside `Rock`.
        static const auto d =
            record<FolderTreeArgs>("FolderTreeArgs", "zuno_lib::ipc::folders")
                .rename_all(Rename::CamelCase)
                .fields(field(&FolderTreeArgs::root_id, "root_id"),
                        field(&FolderTreeArgs::rel_path, "rel_path")
                            .doc({"Below the root, `/`-separated; empty for the root itself."}));
        return d;
    }
};

// The count covers the whole subtree: a folder with 2 songs of its own and 3 in a subfolder
// reports 5.
template <>
struct Declare<FolderNodeDto> {
    static const auto& get() {
        static const auto d = record<FolderNodeDto>("FolderNodeDto", "zuno_lib::ipc::folders")
                                  .rename_all(Rename::CamelCase)
                                  .fields(field(&FolderNodeDto::name, "name"),
                                          field(&FolderNodeDto::track_count, "track_count")
                                              .doc({"Songs in it and below it."}),
                                          field(&FolderNodeDto::has_children, "has_children"));
        return d;
    }
};

// `direct_tracks` leaves out the songs in subfolders, which the nodes count themselves. When
// `truncated` is set, adding up `track_count` over `folders` can give too low a total, because
// some subfolders were not sent.
template <>
struct Declare<FolderLevelDto> {
    static const auto& get() {
        static const auto d =
            record<FolderLevelDto>("FolderLevelDto", "zuno_lib::ipc::folders")
                .rename_all(Rename::CamelCase)
                .fields(field(&FolderLevelDto::folders, "folders"),
                        field(&FolderLevelDto::direct_tracks, "direct_tracks")
                            .doc({"Songs directly in this folder."}),
                        field(&FolderLevelDto::truncated, "truncated")
                            .doc({"There are more subfolders than were sent (the first ones, by "
                                  "name, are here)."}));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(FolderTreeArgs)
ZUNO_WIRE_DEFINE_RECORD_CODEC(FolderNodeDto)
ZUNO_WIRE_DEFINE_RECORD_CODEC(FolderLevelDto)

}  // namespace zuno::domain::wire
