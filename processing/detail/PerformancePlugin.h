#pragma once
// The loader of the optional performance library. Its one instance lives in
// static storage and loads the library while static objects are constructed,
// before main runs; it frees the library again when the process exits.

#include <string>

class PerformancePlugin {
 public:
  PerformancePlugin();
  ~PerformancePlugin();
  PerformancePlugin(const PerformancePlugin &) = delete;
  PerformancePlugin &operator=(const PerformancePlugin &) = delete;

  // Loads the library from the executable's directory and fills the plug-in
  // table, one line per entry the library lacks and an info line after every
  // successful load. Without the library it does nothing and prints nothing.
  void Load();
  // The same from another directory, for a toolkit embedded in a module that
  // is not the executable; nothing when a library is loaded already.
  void LoadFrom(const std::string &directory);
  // Frees the library if one is loaded; the table keeps its contents.
  void Unload();

  // Handle of the loaded library; null while nothing is loaded.
  void *pluginModule = nullptr;

 private:
  void FillTable();
};

namespace kivo::detail {

// Offers the library in directory to the one loader (see LoadFrom), before
// any operation runs. True when a library is loaded afterwards.
bool LoadPerformancePluginFrom(const std::string &directory);

}  // namespace kivo::detail
