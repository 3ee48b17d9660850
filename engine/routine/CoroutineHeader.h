#pragma once
// The C++20 coroutine library's names the routines use. The browser build's standard library
// (libc++ 13) still keeps them under std::experimental, where its compiler looks for them as well.
#if __has_include(<coroutine>)
#include <coroutine>
namespace gm::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
} // namespace gm::coro
#else
#include <experimental/coroutine>
namespace gm::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
} // namespace gm::coro
#endif
