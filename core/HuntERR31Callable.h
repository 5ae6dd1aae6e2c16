// SiteCallable: the owning callable that a handler shape holds for the
// values it records (ErrSite's argument and variable readers) and for its
// own steps (ErrSteps). A procedure builds one or more of these at every
// call, whether its body fails or not, so building, copying and destroying
// one allocates nothing: the callable lives in storage inside the object.
//
// It owns a copy of what it is given, so a named site built from a
// temporary lambda (`const ErrSite site{"...", [&] { ... }};`) stays valid
// for the procedure's whole body. A callable larger than the storage does
// not compile (raise Capacity, or capture less).
#pragma once
#include <cstddef>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace qy {

namespace detail {
template <class T>
struct IsStdFunction : std::false_type {};
template <class S>
struct IsStdFunction<std::function<S>> : std::true_type {};
}  // namespace detail

// Room for a lambda capturing 32 variables by reference (or a std::function).
inline constexpr std::size_t kSiteCallableCapacity = 32 * sizeof(void*);

template <class Sig, std::size_t Capacity = kSiteCallableCapacity>
class SiteCallable;

template <class R, class... A, std::size_t Capacity>
class SiteCallable<R(A...), Capacity> {
public:
  // User-provided, so that an empty one (`args = {}`) leaves its storage
  // alone instead of zeroing it.
  SiteCallable() noexcept {}                // NOLINT(modernize-use-equals-default)
  SiteCallable(std::nullptr_t) noexcept {}  // NOLINT(google-explicit-constructor)

  template <class F>
  requires(!std::is_same_v<std::remove_cvref_t<F>, SiteCallable> &&
           std::is_invocable_r_v<R, const std::decay_t<F>&, A...>)
      SiteCallable(F&& f) {  // NOLINT(google-explicit-constructor)
    using T = std::decay_t<F>;
    static_assert(sizeof(T) <= Capacity, "the callable's captures exceed the site's storage");
    static_assert(alignof(T) <= alignof(std::max_align_t), "the callable is over-aligned");
    // An empty std::function or a null pointer makes an empty callable.
    if constexpr (!std::is_function_v<std::remove_reference_t<F>> &&
                  (std::is_pointer_v<T> || std::is_member_pointer_v<T> || detail::IsStdFunction<T>::value)) {
      if (!f) return;
    }
    ::new (static_cast<void*>(storage_)) T(std::forward<F>(f));
    invoke_ = &Invoke<T>;
    if constexpr (!std::is_trivially_copyable_v<T> || !std::is_trivially_destructible_v<T>) manage_ = &Manage<T>;
  }

  SiteCallable(const SiteCallable& other) { CopyFrom(other); }
  SiteCallable(SiteCallable&& other) noexcept { MoveFrom(other); }
  SiteCallable& operator=(const SiteCallable& other) {
    if (this != &other) {
      SiteCallable copy(other);
      Reset();
      MoveFrom(copy);
    }
    return *this;
  }
  SiteCallable& operator=(SiteCallable&& other) noexcept {
    if (this != &other) {
      Reset();
      MoveFrom(other);
    }
    return *this;
  }
  ~SiteCallable() { Reset(); }

  explicit operator bool() const noexcept { return invoke_ != nullptr; }

  // Calling an empty one throws std::bad_function_call, as std::function does.
  R operator()(A... args) const {
    if (!invoke_) throw std::bad_function_call();
    return invoke_(storage_, std::forward<A>(args)...);
  }

private:
  enum class Op { Copy, Move, Destroy };
  using InvokeFn = R (*)(const void*, A&&...);
  using ManageFn = void (*)(Op, void* self, void* other);

  template <class T>
  static R Invoke(const void* p, A&&... args) {
    if constexpr (std::is_void_v<R>)
      std::invoke(*static_cast<const T*>(p), std::forward<A>(args)...);
    else
      return std::invoke(*static_cast<const T*>(p), std::forward<A>(args)...);
  }
  template <class T>
  static void Manage(Op op, void* self, void* other) {
    switch (op) {
      case Op::Copy:
        ::new (self) T(*static_cast<const T*>(other));
        break;
      case Op::Move:
        ::new (self) T(std::move(*static_cast<T*>(other)));
        static_cast<T*>(other)->~T();
        break;
      case Op::Destroy:
        static_cast<T*>(self)->~T();
        break;
    }
  }

  void CopyFrom(const SiteCallable& other) {
    if (!other.invoke_) return;
    if (other.manage_)
      other.manage_(Op::Copy, storage_, const_cast<unsigned char*>(other.storage_));
    else
      std::memcpy(storage_, other.storage_, Capacity);
    invoke_ = other.invoke_;
    manage_ = other.manage_;
  }
  void MoveFrom(SiteCallable& other) noexcept {
    if (!other.invoke_) return;
    if (other.manage_)
      other.manage_(Op::Move, storage_, other.storage_);
    else
      std::memcpy(storage_, other.storage_, Capacity);
    invoke_ = other.invoke_;
    manage_ = other.manage_;
    other.invoke_ = nullptr;
    other.manage_ = nullptr;
  }
  void Reset() noexcept {
    if (manage_) manage_(Op::Destroy, storage_, nullptr);
    invoke_ = nullptr;
    manage_ = nullptr;
  }

  InvokeFn invoke_ = nullptr;
  ManageFn manage_ = nullptr;
  alignas(std::max_align_t) unsigned char storage_[Capacity];
};

}  // namespace qy
