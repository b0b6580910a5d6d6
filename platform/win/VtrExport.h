// Export macro of the system's public classes.
#pragma once

#ifndef ZUM
#ifdef _WIN32
#define ZUM __declspec(dllexport)
#else
#define ZUM __attribute__((visibility("default")))
#endif
#endif
