// The developer panel's widgets, built under its object the first time it opens.
#pragma once

class LogConfig;

namespace LogConfigView {
void Build(LogConfig& panel);
}
