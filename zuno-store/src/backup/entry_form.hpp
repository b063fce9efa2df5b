/*
 * Reads backup entries from a table of their fields, so that a section needs just an EntryForm and
 * a cap. read_entry_list runs read_bounded_list, which calls read_entry per element; that peeks at
 * the token and picks the object or the array reader. Both fill the entry through the function
 * pointers in the form. The reader is one shared cursor, so each step must consume exactly its own
 * value, and the first failure is handed straight up.
 */
#pragma once
// The two written forms of a backup entry (an object of named fields, or an array of the fields
// in declared order) and the bounded list of entries, shared by every section reader.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "json_pull_reader.hpp"
#include "value_reads.hpp"
#include "zuno/store/backup/backup_reader.hpp"

namespace zuno::store::backup {

// One row of a form. In an object, required means that the key must appear; whether null is
// acceptable is up to the read function.
template <class Entry>
struct EntryField {
    std::string_view key;
    bool required;
    // A plain function pointer, so field readers share one signature and receive the caps even
    // when they have no use for them.
    PullRead<void> (*read)(JsonPullReader&, Entry&, const BackupReadCaps&);
};

template <class Entry, std::size_t N>
struct EntryForm {
    std::string_view name;  // "LikeEntry": "struct LikeEntry" in messages
    // Array entries are matched by position, so this order is part of the accepted format and not
    // just a listing.
    std::array<EntryField<Entry>, N> fields;
};

// Members may come in any order. Unknown keys are skipped with their values, even when repeated,
// while a known key may appear once.
template <class Entry, std::size_t N>
PullRead<void> read_entry_object(JsonPullReader& reader, const EntryForm<Entry, N>& form,
                                 Entry& entry, const BackupReadCaps& caps) {
    // seen has one bit per field, so a form with more than 32 fields would not fit.
    static_assert(N <= 32);
    if (auto begun = reader.begin_object(); !begun)
        return begun;
    std::uint32_t seen = 0;
    bool first = true;
    std::string_view key;
    while (true) {
        auto more = reader.next_member(first, key);
        if (!more)
            return std::unexpected(more.error());
        if (!*more)
            break;
        std::size_t i = 0;
        while (i < N && form.fields[i].key != key)
            ++i;
        if (i == N) {
            if (auto skipped = reader.skip_value(std::nullopt); !skipped)
                return skipped;
            continue;
        }
        // The field at position 2 owns bit 4, for example.
        const std::uint32_t bit = std::uint32_t{1} << i;
        if ((seen & bit) != 0)
            return std::unexpected(
                reader.shape_failure("duplicate field `" + std::string(form.fields[i].key) + "`"));
        seen |= bit;
        if (auto read = form.fields[i].read(reader, entry, caps); !read)
            return read;
    }
    // Missing fields are looked for after the object has ended, in declared order. A like of
    // {"track": 0} lacks both kind and at, and the message names kind.
    for (std::size_t i = 0; i < N; ++i) {
        if (form.fields[i].required && (seen & (std::uint32_t{1} << i)) == 0)
            return std::unexpected(
                reader.shape_failure("missing field `" + std::string(form.fields[i].key) + "`"));
    }
    return {};
}

template <class Entry, std::size_t N>
PullRead<void> read_entry_array(JsonPullReader& reader, const EntryForm<Entry, N>& form,
                                Entry& entry, const BackupReadCaps& caps) {
    if (auto begun = reader.begin_array(); !begun)
        return begun;
    bool first = true;
    for (std::size_t i = 0; i < N; ++i) {
        auto more = reader.next_element(first);
        if (!more)
            return std::unexpected(more.error());
        if (!*more) {
            // The array may stop early if none of the remaining fields is required. A like written
            // as ["track", 4] stops at i = 2 with at still to come, so it fails with "invalid
            // length 2, expected struct LikeEntry with 5 elements".
            for (std::size_t rest = i; rest < N; ++rest) {
                if (form.fields[rest].required)
                    return std::unexpected(reader.shape_failure(
                        "invalid length " + std::to_string(i) + ", expected struct " +
                        std::string(form.name) + " with " + std::to_string(N) + " elements"));
            }
            return {};
        }
        if (auto read = form.fields[i].read(reader, entry, caps); !read)
            return read;
    }
    // All fields are read, but the array is not closed yet: this call has to find its end, and one
    // element more is an error.
    auto more = reader.next_element(first);
    if (!more)
        return std::unexpected(more.error());
    if (*more)
        return std::unexpected(reader.syntax_failure("trailing characters"));
    return {};
}

template <class Entry, std::size_t N>
PullRead<Entry> read_entry(JsonPullReader& reader, const EntryForm<Entry, N>& form,
                           const BackupReadCaps& caps) {
    // Value-initialized, so optional fields that are left out keep their defaults.
    Entry entry{};
    const JsonToken token = reader.peek();
    PullRead<void> read;
    if (token == JsonToken::ObjectBegin)
        read = read_entry_object(reader, form, entry, caps);
    else if (token == JsonToken::ArrayBegin)
        read = read_entry_array(reader, form, entry, caps);
    else
        return std::unexpected(reader.type_mismatch(token, "struct " + std::string(form.name)));
    if (!read)
        return std::unexpected(read.error());
    return entry;
}

// A JSON array of at most `cap` elements, each read by `read_one`; the cap is tested after each
// element, so a malformed element just past the cap reports its own failure.
template <class T, class ReadOne>
PullRead<std::vector<T>> read_bounded_list(JsonPullReader& reader, std::size_t cap,
                                           ReadOne&& read_one) {
    std::vector<T> list;
    if (auto begun = reader.begin_array(); !begun)
        return std::unexpected(begun.error());
    bool first = true;
    while (true) {
        auto more = reader.next_element(first);
        if (!more)
            return std::unexpected(more.error());
        if (!*more)
            return list;
        PullRead<T> item = read_one(reader);
        if (!item)
            return std::unexpected(item.error());
        // With a cap of 2, the third element is read and then refused, as the list already holds
        // 2. A cap of 0 admits just an empty array.
        if (list.size() >= cap)
            return std::unexpected(reader.cap_failure());
        list.push_back(std::move(*item));
    }
}

template <class Entry, std::size_t N>
PullRead<std::vector<Entry>> read_entry_list(JsonPullReader& reader,
                                             const EntryForm<Entry, N>& form, std::size_t cap,
                                             const BackupReadCaps& caps) {
    return read_bounded_list<Entry>(
        reader, cap, [&form, &caps](JsonPullReader& r) { return read_entry(r, form, caps); });
}

}  // namespace zuno::store::backup

namespace zuno::store::backup {

// The field reader of a plain member: its type decides how it is read.
template <class Entry, auto Member>
PullRead<void> member_reader(JsonPullReader& reader, Entry& entry, const BackupReadCaps&) {
    // The member pointer is a template argument, so each use is an ordinary function whose address
    // fits EntryField::read.
    return read_into(reader, entry.*Member);
}

}  // namespace zuno::store::backup
