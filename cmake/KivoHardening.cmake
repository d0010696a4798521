# Hardening of the native Linux programs and libraries, as Debian builds
# its packages: checked buffer functions (_FORTIFY_SOURCE, which needs an
# optimised build), stack protection, and relocations made read-only and
# bound at start (RELRO, BIND_NOW). Sanitizer and fuzz builds keep their own
# instrumentation instead.
if(NOT WIN32 AND NOT KIVO_SANITIZE AND NOT KIVO_BUILD_FUZZERS)
  add_compile_options(-fstack-protector-strong
    "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
