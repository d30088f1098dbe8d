#include "Sorvanta/Features/Library/HomeViewModel.h"

#include "Sorvanta/Features/Library/LibraryTexts.h"
#include "Sorvanta/Platform/Clock.h"

namespace Sorvanta::Library {

QString HomeViewModel::greeting() const
{
    return Texts::greeting(Platform::Clock::now().toLocalTime().time().hour());
}

} // namespace Sorvanta::Library
