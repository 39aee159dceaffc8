#pragma once

#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace kelto {

namespace detail {
template <class T>
struct IsSharedHandle : std::false_type {};
template <class T>
struct IsSharedHandle<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsSharedHandle<std::weak_ptr<T>> : std::true_type {};
}  // namespace detail

// One message between threads: a copy of any copyable record. Copying a
// MessageValue copies the record with its own copy constructor, so the
// receiving thread owns what it gets and nothing mutable is shared.
//
// The set of record types is open: a later subsystem sends its own record
// (DeviceLightModel, FindStatusMessage, a colour list, an int, ...) with no
// registration here, and the receiver tests the type:
//
//     if (const auto* model = message.get<DeviceLightModel>()) { ... }
//
// A record whose member-wise copy would share state (back-links between
// product models, shared pointers) must give a copy constructor that copies
// deeply. Pointers and shared pointers are refused at compile time.
class MessageValue {
public:
    MessageValue() = default;

    template <class T, class D = std::decay_t<T>,
              std::enable_if_t<!std::is_same_v<D, MessageValue>, int> = 0>
    MessageValue(T&& value)  // NOLINT(google-explicit-constructor): records convert implicitly
        : m_holder(std::make_unique<Holder<D>>(std::forward<T>(value))) {
        static_assert(std::is_copy_constructible_v<D>, "a message is copied to its receiver");
        static_assert(!std::is_pointer_v<D> && !detail::IsSharedHandle<D>::value,
                      "a message carries values, never what another thread could change");
    }

    MessageValue(const MessageValue& other)
        : m_holder(other.m_holder ? other.m_holder->clone() : nullptr) {}
    MessageValue(MessageValue&&) noexcept = default;
    MessageValue& operator=(const MessageValue& other) {
        if (this != &other) {
            m_holder = other.m_holder ? other.m_holder->clone() : nullptr;
        }
        return *this;
    }
    MessageValue& operator=(MessageValue&&) noexcept = default;
    ~MessageValue() = default;

    bool hasValue() const { return m_holder != nullptr; }

    template <class T>
    bool is() const {
        return m_holder != nullptr && m_holder->type() == typeid(T);
    }

    // The record when it is a T, else null.
    template <class T>
    const T* get() const {
        return is<T>() ? &static_cast<const Holder<T>&>(*m_holder).value : nullptr;
    }

    // typeid(void) when empty.
    const std::type_info& type() const { return m_holder ? m_holder->type() : typeid(void); }

private:
    struct HolderBase {
        virtual ~HolderBase() = default;
        virtual std::unique_ptr<HolderBase> clone() const = 0;
        virtual const std::type_info& type() const = 0;
    };
    template <class T>
    struct Holder final : HolderBase {
        template <class U>
        explicit Holder(U&& v) : value(std::forward<U>(v)) {}
        std::unique_ptr<HolderBase> clone() const override {
            return std::make_unique<Holder<T>>(value);
        }
        const std::type_info& type() const override { return typeid(T); }
        T value;
    };

    std::unique_ptr<HolderBase> m_holder;
};

}  // namespace kelto
