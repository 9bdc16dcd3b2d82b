#pragma once
// A COM port's name as Windows opens it. COM1 to COM9 open by name alone,
// COM10 and above only in the device namespace (\\.\COM10), where the low
// ones open too: so every COMn goes there. A name given with \\.\ already,
// or another driver's own device, is opened as given.
#include <string>

namespace tapelink {

std::wstring DevicePathOf(const std::string& port);

}  // namespace tapelink
