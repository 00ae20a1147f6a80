// The one source of the target that builds the tests' precompiled header
// (test_compile_options.cmake); it holds nothing of its own.
