// The list models' shared base has no code of its own beyond what moc generates for it.
#include "Sorvanta/Core/StoreListModel.h"
