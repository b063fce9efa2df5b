#pragma once
// The building blocks of a command declaration: the one place that says, for a command, its
// snake_case name, whether the registry calls it synchronous or asynchronous, where the router
// runs its body, its arguments in declared order (each a snake_case name and a C++ type), its
// result and its documentation lines. The router's table, the bodies' argument reads and the
// registry's descriptions are all made from it.
//
//   struct seek_to : Command<"seek_to", Registered::Sync, RunsOn::Inline, FallibleNothing> {
//       static constexpr Arg<std::uint64_t, "position_ms"> position_ms{};
//       using Args = ArgList<decltype(position_ms)>;
//       static constexpr std::array<std::string_view, 1> docs{
//           "Seek to `position_ms` from the start of the current track.",
//       };
//   };
//
// A body reads `call.arg(cmd::seek_to::position_ms)`; the page sends the key "positionMs".
#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <type_traits>

#include "zuno/core/ipc/command_table.hpp"
#include "zuno/domain/wire/codec.hpp"

namespace zuno::core::ipc {

// A name fixed at compile time, usable as a template argument.
template <std::size_t N>
struct FixedName {
    char text[N]{};
    constexpr FixedName(const char (&s)[N]) { std::copy_n(s, N, text); }
    constexpr std::string_view view() const { return {text, N - 1}; }
    constexpr std::size_t size() const { return N - 1; }
};

// The camelCase wire key of a snake_case name: the words joined, each after the first
// capitalised ("position_ms" → "positionMs", "seed_track_ids" → "seedTrackIds").
template <FixedName Snake>
struct CamelKey {
  private:
    struct Built {
        std::array<char, Snake.size() + 1> text{};
        std::size_t length = 0;
    };
    static constexpr Built build() {
        Built out;
        bool upper = false;
        for (char c : Snake.view()) {
            if (c == '_') {
                upper = true;
                continue;
            }
            out.text[out.length++] = (upper && c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
            upper = false;
        }
        return out;
    }
    static constexpr Built kBuilt = build();

  public:
    static constexpr std::string_view value{kBuilt.text.data(), kBuilt.length};
};

// How an argument or result is described to the registry: by its codec, unless a declaration
// names another description (an index that reads as u64 but is described as an unsigned size).
template <class T>
struct DescribeByCodec {
    static domain::wire::TypeSpec spec(domain::wire::TypeRegistry& r) {
        return domain::wire::Codec<T>::spec(r);
    }
};

// The unsigned integer as wide as a pointer: read as std::size_t, described as `usize`.
struct DescribeAsUsize {
    static domain::wire::TypeSpec spec(domain::wire::TypeRegistry&) {
        return domain::wire::TypeSpec::of_primitive(domain::wire::Primitive::Usize);
    }
};

// One declared argument: the handle a body reads it through.
template <class T, FixedName Snake, class Describe = DescribeByCodec<T>>
struct Arg {
    using type = T;
    using describe = Describe;
    static constexpr std::string_view name = Snake.view();
    static constexpr std::string_view key = CamelKey<Snake>::value;
};

template <class T>
inline constexpr bool kIsArgHandle = false;
template <class T, FixedName Snake, class Describe>
inline constexpr bool kIsArgHandle<Arg<T, Snake, Describe>> = true;

template <class H>
concept ArgHandle = kIsArgHandle<std::remove_cvref_t<H>>;

// A command's arguments in declared order.
template <class... A>
struct ArgList {
    static_assert((ArgHandle<A> && ...), "ArgList holds argument handles");
    static constexpr std::size_t size = sizeof...(A);
    static constexpr std::array<std::string_view, sizeof...(A)> keys{
        std::remove_cvref_t<A>::key...};
    template <class F>
    static void for_each(F&& f) {
        (f(std::remove_cvref_t<A>{}), ...);
    }
};

// The result forms: none (answers nothing and cannot fail), a value that cannot fail, and the
// fallible form whose error side is the wire error (`void` as its success side: nothing).
struct NoResult {};
template <class T>
struct Answers {
    using type = T;
};
template <class T = void>
struct AnswersOrError {
    using type = T;
};
using FallibleNothing = AnswersOrError<void>;

// What the registry records: a body that runs within the invocation, or one run as a task.
enum class Registered { Sync, Async };

template <FixedName CommandName, Registered Kind, RunsOn Runs, class Result>
struct Command {
    static_assert((Kind == Registered::Async) == (Runs == RunsOn::Async),
                  "an asynchronous command runs as a task, a synchronous one on the main thread");
    // Not `name`: an argument may be called that.
    static constexpr std::string_view command_name = CommandName.view();
    static constexpr bool asynchronous = Kind == Registered::Async;
    static constexpr RunsOn runs = Runs;
    using result = Result;
};

// An ordered list of command declarations.
template <class... D>
struct CommandList {
    static constexpr std::size_t size = sizeof...(D);
    template <class F>
    static void for_each(F&& f) {
        (f(static_cast<D*>(nullptr)), ...);
    }
    static constexpr std::array<std::string_view, sizeof...(D)> names{D::command_name...};
};

// The router's entry of a declaration.
template <class D>
constexpr CommandSpec router_entry() {
    static_assert(D::Args::size <= 4, "a command takes at most four arguments");
    CommandSpec spec{D::command_name, {}, D::runs};
    for (std::size_t i = 0; i < D::Args::size; ++i) {
        spec.keys[i] = D::Args::keys[i];
    }
    return spec;
}

template <class... D>
constexpr std::array<CommandSpec, sizeof...(D)> router_entries(CommandList<D...>*) {
    return {router_entry<D>()...};
}

// Whether two lists hold the same names, each once.
template <class A, class B>
constexpr bool same_commands() {
    if (A::size != B::size) {
        return false;
    }
    auto a = A::names;
    auto b = B::names;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b && std::adjacent_find(a.begin(), a.end()) == a.end();
}

}  // namespace zuno::core::ipc
