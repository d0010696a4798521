/*
 * Finds the import slots of one named function by walking the running executable's own PE headers,
 * then points them at a replacement. Matching slots are collected first and written afterwards, so
 * the real address is read before any slot changes. The destructor puts that address back into the
 * same slots. Without a match the list stays empty and both writing passes do nothing.
 */
#include "tests/gui/win32/ImportPatch.h"

#include <windows.h>

#include <cstring>

namespace {

// The import address table can lie in read-only memory, so the slot is made writable for one store
// and then gets its former protection back.
void WriteSlot(void **slot, void *value) {
  DWORD oldProtection = 0;
  VirtualProtect(slot, sizeof(void *), PAGE_READWRITE, &oldProtection);
  *slot = value;
  VirtualProtect(slot, sizeof(void *), oldProtection, &oldProtection);
}

}  // namespace

ImportPatch::ImportPatch(const char *dllName, const char *functionName, const void *replacement) {
  auto *base = reinterpret_cast<unsigned char *>(GetModuleHandleA(nullptr));
  const auto *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(base);
  const auto *nt = reinterpret_cast<const IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY &imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (imports.VirtualAddress == 0) return;
  for (auto *descriptor = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR *>(base + imports.VirtualAddress);
       descriptor->Name != 0; ++descriptor) {
    if (_stricmp(reinterpret_cast<const char *>(base + descriptor->Name), dllName) != 0) continue;
    if (descriptor->OriginalFirstThunk == 0) continue;  // no names to match
    const auto *names = reinterpret_cast<const IMAGE_THUNK_DATA *>(base + descriptor->OriginalFirstThunk);
    auto *addresses = reinterpret_cast<IMAGE_THUNK_DATA *>(base + descriptor->FirstThunk);
    // Name entry i describes address slot i, so both pointers advance together, also past skipped
    // entries.
    for (; names->u1.AddressOfData != 0; ++names, ++addresses) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      const auto *byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME *>(base + names->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<const char *>(byName->Name), functionName) != 0) continue;
      void **slot = reinterpret_cast<void **>(&addresses->u1.Function);
      original = *slot;
      slots.push_back(slot);
    }
  }
  for (void **slot : slots) WriteSlot(slot, const_cast<void *>(replacement));
}

ImportPatch::~ImportPatch() {
  for (void **slot : slots) WriteSlot(slot, original);
}
