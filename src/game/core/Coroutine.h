// Coroutine.h — the C++20 coroutine library, from wherever the standard library keeps it.
#pragma once

// The web build's standard library (an older libc++) still ships the coroutine types only under
// std::experimental; its compiler accepts them with -std=c++20. Naming them in std here lets the
// routines use the standard spelling everywhere.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}
#endif
