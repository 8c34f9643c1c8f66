#pragma once

namespace veve {

/// Names the application (the task bar shows "Kesto图章制作") and sets the Fusion style.
/// Needs a QApplication.
void setUpApplication();

} // namespace veve
