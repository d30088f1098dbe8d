import QtQuick
import QtTest
import Sorvanta.Design

TestCase {
    id: testCase
    name: "DesignBasics"
    when: windowShown
    width: 200
    height: 100

    Component {
        id: iconComponent
        SymbolIcon {}
    }

    function test_store_singletons_are_the_store() {
        compare(AppStore.phase, "idle")
        compare(AppStore.section.kind, "home")
        verify(StoreModels.files !== null)
        compare(StoreModels.files.count, 0)
    }

    function test_sections_are_made_and_read_by_name() {
        AppStore.section = AppSections.forShelf("clips")
        compare(AppStore.section.kind, "shelf")
        compare(AppStore.section.shelf, "clips")
        AppStore.section = AppSections.forFolder("Desktop")
        compare(AppStore.section.folder, "Desktop")
        AppStore.section = AppSections.make("sweep")
        verify(AppSections.same(AppStore.section, AppSections.make("sweep")))
        AppStore.section = AppSections.make("home")
    }

    function test_palette_colours() {
        compare(SV.accent, Qt.rgba(47 / 255, 107 / 255, 1, 1))
        compare(SV.card, Qt.rgba(1, 1, 1, 1))
        compare(SV.shadow.a.toFixed(2), "0.40")
    }

    function test_symbol_icon_draws_a_glyph() {
        const icon = createTemporaryObject(iconComponent, testCase, {name: "trash", size: 22})
        verify(icon)
        compare(icon.text.length, 1)
        compare(icon.font.family, Typography.symbolFamily)
        verify(icon.contentWidth > 10)
    }
}
