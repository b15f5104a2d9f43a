// The entry point of the loadable media module: the one symbol the command line looks up.
#include "media/media_module.h"

extern "C" __attribute__((visibility("default"))) MediaModule* VokSimMediaModule() {
  return &LinkedMediaModule();
}
