import QtQuick
import Sorvanta.Design

// The two sheets the store opens by setting a field: the trash confirmation and smart rename.
Item {
    id: sheets
}
