#ifndef KIVO_TEST_PLUGIN_EXPORT_H
#define KIVO_TEST_PLUGIN_EXPORT_H
/* Marks the functions that a test library exports under their plain names. */
#ifdef _WIN32
#define TEST_PLUGIN_EXPORT __declspec(dllexport)
#else
#define TEST_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif
#endif
