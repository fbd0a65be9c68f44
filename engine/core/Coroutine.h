#pragma once
// The C++20 coroutine types under one name, engine::co. Some standard libraries (the one the
// web build's toolchain ships) still keep them in <experimental/coroutine>.

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine {
namespace co = std;
}
#else
#include <experimental/coroutine>
namespace engine {
namespace co = std::experimental;
}
#endif
