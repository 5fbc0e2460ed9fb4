// Sanitizer settings built into every test program, the same as in FEN_TEST_ENVIRONMENT:
// ctest's discovered tests keep only the first entry of a list-valued ENVIRONMENT property, so
// settings passed that way never reached them. Built in, they also apply when a test is started
// by hand; a variable set in the environment still overrides them.

extern "C" {

const char* __asan_default_options() {
    return "detect_leaks=1:abort_on_error=0:strict_string_checks=1:"
           "detect_stack_use_after_return=1";
}

const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1";
}

// The suppressions cover system libraries only (see the file).
const char* __lsan_default_options() {
    return "suppressions=" FEN_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

}  // extern "C"
