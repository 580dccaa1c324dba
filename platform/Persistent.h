#pragma once
// The assignable base of everything that has published properties. Properties are listed per
// class (name, getter, setter) so that objects can be copied by property name.
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace platform {

class Persistent;

// Raised when an object cannot take the value of another.
class AssignError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using PropertyValue = std::variant<bool, long long, double, std::wstring, const Persistent*>;

struct PublishedProperty {
    const wchar_t* Name;
    PropertyValue (*Get)(const Persistent&);
    void (*Set)(Persistent&, const PropertyValue&);
};

class Persistent {
public:
    virtual ~Persistent() = default;
    // Takes the value of `source`; the base asks the source to assign itself and fails after that.
    virtual void Assign(const Persistent& source);
    // Published non-event properties in declaration order; a class appends to its base's list.
    virtual std::vector<PublishedProperty> Properties() const { return {}; }
    virtual std::wstring ClassName() const { return L"TPersistent"; }

protected:
    virtual void AssignTo(Persistent& dest) const;
};

// Copies every property of `source` that `dest` also publishes, by name and in the source's
// order, through the destination's setter. Properties that only one side has are skipped.
void AssignProperties(Persistent& dest, const Persistent& source);
// The property named `name`, or null.
const PublishedProperty* FindProperty(const std::vector<PublishedProperty>& list, const std::wstring& name);

namespace detail {
template <typename T> struct Getter;
template <typename C, typename R> struct Getter<R (C::*)() const> { using Class = C; using Value = std::remove_cvref_t<R>; };
template <typename C, typename R> struct Getter<R (C::*)() const noexcept> { using Class = C; using Value = std::remove_cvref_t<R>; };
template <typename T> struct Setter;
template <typename C, typename A> struct Setter<void (C::*)(A)> { using Class = C; using Value = std::remove_cvref_t<A>; };
template <typename C, typename A> struct Setter<void (C::*)(A) noexcept> { using Class = C; using Value = std::remove_cvref_t<A>; };

template <typename V> PropertyValue ToValue(const V& v) {
    if constexpr (std::is_same_v<V, bool>) return v;
    else if constexpr (std::is_enum_v<V>) return static_cast<long long>(v);
    else if constexpr (std::is_integral_v<V>) return static_cast<long long>(v);
    else if constexpr (std::is_floating_point_v<V>) return static_cast<double>(v);
    else if constexpr (std::is_same_v<V, std::wstring>) return v;
    else return static_cast<const Persistent*>(v);
}

template <typename V> V FromValue(const PropertyValue& pv) {
    if constexpr (std::is_same_v<V, std::wstring>) return std::get<std::wstring>(pv);
    else if constexpr (std::is_pointer_v<V>) return const_cast<V>(static_cast<std::add_const_t<std::remove_pointer_t<V>>*>(std::get<const Persistent*>(pv)));
    else {
        auto number = [](const PropertyValue& x) -> double {
            if (auto b = std::get_if<bool>(&x)) return *b ? 1 : 0;
            if (auto i = std::get_if<long long>(&x)) return static_cast<double>(*i);
            if (auto d = std::get_if<double>(&x)) return *d;
            throw AssignError("a property of another kind cannot be assigned");
        };
        if constexpr (std::is_same_v<V, bool>) return number(pv) != 0;
        else if constexpr (std::is_floating_point_v<V>) return static_cast<V>(number(pv));
        else if (auto i = std::get_if<long long>(&pv)) return static_cast<V>(*i);
        else return static_cast<V>(static_cast<long long>(number(pv)));
    }
}
} // namespace detail

// One entry of a property list from a getter and a setter member function:
// Property<&FXPadding::Left, &FXPadding::SetLeft>(L"Left").
template <auto Get, auto Set>
PublishedProperty Property(const wchar_t* name) {
    using G = detail::Getter<decltype(Get)>;
    using S = detail::Setter<decltype(Set)>;
    return PublishedProperty{
        name,
        [](const Persistent& o) -> PropertyValue {
            return detail::ToValue((static_cast<const typename G::Class&>(o).*Get)());
        },
        [](Persistent& o, const PropertyValue& v) {
            (static_cast<typename S::Class&>(o).*Set)(detail::FromValue<typename S::Value>(v));
        }};
}

} // namespace platform
