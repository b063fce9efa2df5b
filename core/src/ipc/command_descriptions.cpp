#include "zuno/core/ipc/command_description.hpp"

#include "zuno/core/ipc/declarations/all_commands.hpp"
#include "zuno/domain/app_error_wire.hpp"

namespace zuno::core::ipc {
namespace {

namespace wire = domain::wire;

template <class Result>
struct DescribeResult;

template <>
struct DescribeResult<NoResult> {
    static std::optional<wire::TypeSpec> spec(wire::TypeRegistry&) { return std::nullopt; }
};

template <class T>
struct DescribeResult<Answers<T>> {
    static std::optional<wire::TypeSpec> spec(wire::TypeRegistry& r) {
        return wire::Codec<T>::spec(r);
    }
};

// The wire error is registered under its exported name `AppError`.
template <class T>
struct DescribeResult<AnswersOrError<T>> {
    static std::optional<wire::TypeSpec> spec(wire::TypeRegistry& r) {
        wire::TypeSpec ok = wire::TypeSpec::nothing();
        if constexpr (!std::is_void_v<T>) {
            ok = wire::Codec<T>::spec(r);
        }
        wire::TypeSpec error = wire::register_type<domain::AppErrorWire>(r);
        return wire::result_type_spec(r, std::move(ok), std::move(error));
    }
};

template <class D>
CommandDescription describe_command(wire::TypeRegistry& r) {
    CommandDescription description;
    description.name = std::string(D::command_name);
    description.asynchronous = D::asynchronous;
    description.arguments.reserve(D::Args::size);
    D::Args::for_each([&]<class A>(A) {
        description.arguments.emplace_back(std::string(A::name), A::describe::spec(r));
    });
    description.result = DescribeResult<typename D::result>::spec(r);
    description.docs = wire::doc_text(std::span<const std::string_view>(D::docs));
    return description;
}

}  // namespace

std::vector<CommandDescription> ipc_bindings_builder(wire::TypeRegistry& types) {
    std::vector<CommandDescription> descriptions;
    descriptions.reserve(cmd::RegistryOrder::size);
    cmd::RegistryOrder::for_each(
        [&]<class D>(D*) { descriptions.push_back(describe_command<D>(types)); });
    return descriptions;
}

}  // namespace zuno::core::ipc
