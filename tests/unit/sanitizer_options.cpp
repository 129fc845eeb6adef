// Under AddressSanitizer, freed memory is filled: a read of a freed wide string then shows in
// the text built from it, although the sanitizer does not watch that read (wide characters are
// copied by wmemcpy, which it does not intercept). Unused in a build without the sanitizer.
extern "C" const char* __asan_default_options();

extern "C" __attribute__((used)) const char* __asan_default_options() {
  return "max_free_fill_size=65536";
}
