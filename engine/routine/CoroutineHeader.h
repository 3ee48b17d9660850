#pragma once
// The C++20 coroutine library. The browser build's standard library (libc++ 13) still has it only
// under std::experimental, which its compiler finds as well; the names the routines use are brought
// into std there.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
} // namespace std
#endif
