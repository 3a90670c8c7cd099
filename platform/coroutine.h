// Picks the coroutine header the toolchain has: GCC and newer clang ship <coroutine>; the clang
// of the WebAssembly toolchain ships only <experimental/coroutine>.
#pragma once

#if defined(__clang__) && __clang_major__ < 15 && __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
namespace engine::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::co
#else
#include <coroutine>
namespace engine::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::co
#endif
