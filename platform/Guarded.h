#pragma once

#include <QObject>

#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

// Qt leaves an exception thrown through a signal connection undefined, so
// every handler connected to a signal runs inside this guard: an exception
// that escapes it goes to the application's problem report and the event
// loop goes on.
//
//   Guarded::Connect(button, &QPushButton::clicked, this, [this] { Copy(); });
//   Guarded::Connect(area, &QPlainTextEdit::textChanged, this, &MyUI::InputArea_TextChanged);
//
// The handler may take the signal's arguments, a leading part of them, or none.
namespace Guarded {

// Hands the exception being handled to the problem report. Call inside catch.
void ReportCurrentException();

// Runs `fn`, reporting an exception that escapes it.
void Run(const std::function<void()>& fn);

namespace Detail {

template <typename Fn, typename Tuple, typename Seq>
struct TakesPrefix;
template <typename Fn, typename Tuple, std::size_t... I>
struct TakesPrefix<Fn, Tuple, std::index_sequence<I...>>
    : std::is_invocable<Fn&, std::tuple_element_t<I, std::remove_reference_t<Tuple>>...> {};

template <std::size_t N, typename Fn, typename Tuple>
void CallWithPrefix(Fn& fn, Tuple&& args) {
  if constexpr (TakesPrefix<Fn, Tuple, std::make_index_sequence<N>>::value) {
    [&]<std::size_t... I>(std::index_sequence<I...>) { std::invoke(fn, std::get<I>(args)...); }
    (std::make_index_sequence<N>{});
  } else {
    static_assert(N > 0, "the handler cannot be called with the signal's arguments");
    if constexpr (N > 0) CallWithPrefix<N - 1>(fn, std::forward<Tuple>(args));
  }
}

template <typename Fn>
auto Wrap(Fn fn) {
  return [fn = std::move(fn)](auto&&... args) mutable {
    try {
      auto tuple = std::forward_as_tuple(args...);
      CallWithPrefix<sizeof...(args)>(fn, tuple);
    } catch (...) {
      ReportCurrentException();
    }
  };
}

}  // namespace Detail

// Connects `signal` of `sender` to a handler that runs under the guard;
// `context` ends the connection when it is destroyed.
template <typename Sender, typename Signal, typename Fn>
QMetaObject::Connection Connect(const Sender* sender, Signal signal, const QObject* context, Fn fn,
                                Qt::ConnectionType type = Qt::AutoConnection) {
  return QObject::connect(sender, signal, context, Detail::Wrap(std::move(fn)), type);
}

// Connects to a member function of `receiver`.
template <typename Sender, typename Signal, typename Receiver, typename R, typename C, typename... Args>
QMetaObject::Connection Connect(const Sender* sender, Signal signal, Receiver* receiver, R (C::*method)(Args...),
                                Qt::ConnectionType type = Qt::AutoConnection) {
  return Connect(
      sender, signal, receiver, [receiver, method](Args... args) { (receiver->*method)(std::forward<Args>(args)...); },
      type);
}

}  // namespace Guarded
