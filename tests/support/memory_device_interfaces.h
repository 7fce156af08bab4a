// The Direct3D faces of a MemoryDevice. The native build implements them as
// subclasses of the stand-in interfaces; the Windows build as COM objects with
// hand-filled method tables, so that real Direct3D code (and the DLL) can call
// them through the toolchain's headers.
#pragma once

#include "support/memory_device.h"

namespace swell {

MemoryDevice::Interfaces* createInterfaces(MemoryDevice& owner);
void destroyInterfaces(MemoryDevice::Interfaces* interfaces);
void* deviceInterface(MemoryDevice::Interfaces& interfaces);
void* textureInterface(MemoryDevice::Interfaces& interfaces, int id);

}  // namespace swell
