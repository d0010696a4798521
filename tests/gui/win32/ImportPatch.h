#pragma once
// Replaces one function that this executable imports from a DLL, for as long
// as the object lives, by rewriting the executable's import address table.
// The window code under test is linked into the executable, so its calls go
// through that table too: a test can make one Win32 call fail, or watch it,
// while every other call stays real.

#include <vector>

class ImportPatch {
 public:
  ImportPatch(const char *dllName, const char *functionName, const void *replacement);
  ~ImportPatch();
  ImportPatch(const ImportPatch &) = delete;
  ImportPatch &operator=(const ImportPatch &) = delete;

  // False when the executable does not import the function.
  bool Installed() const { return !slots.empty(); }
  // The real function, to be called by a replacement that only watches.
  template <typename Function>
  Function Original() const {
    return reinterpret_cast<Function>(original);
  }

 private:
  std::vector<void **> slots;
  void *original = nullptr;
};
