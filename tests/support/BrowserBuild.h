// What the browser build's tests (wasm under node, with no threads) cannot do, for the few tests
// that need it: they skip there, saying why, and run everywhere else.
#pragma once

#include <gtest/gtest.h>

#if defined(__EMSCRIPTEN__)
// The browser build starts no process.
#define GLOWTILE_SKIP_WITHOUT_FORK() GTEST_SKIP() << "the browser build starts no process (fork)"
#else
#define GLOWTILE_SKIP_WITHOUT_FORK() static_cast<void>(0)
#endif

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// A page without cross-origin isolation has one thread.
#define GLOWTILE_SKIP_WITHOUT_THREADS() GTEST_SKIP() << "the browser build has no threads"
#else
#define GLOWTILE_SKIP_WITHOUT_THREADS() static_cast<void>(0)
#endif
