import QtQuick
import QtTest
import Sorvanta.Design
import Sorvanta.Features.Sweep

// The sweep screen over a real store: before any scan, while one runs and after it.
TestCase {
    id: testCase
    name: "SweepView"
    when: windowShown
    visible: true
    width: 1000
    height: 700

    Component {
        id: sweepComponent
        SweepView {
            width: testCase.width
            height: testCase.height
        }
    }

    // The first visible item of that object name in the visual tree.
    function find(item, name) {
        if (item.objectName === name && item.visible)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = find(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    function test_before_during_and_after_a_scan() {
        testHome.write("Documents/notes.txt", 1500)
        const sweep = createTemporaryObject(sweepComponent, testCase)
        verify(sweep)
        AppStore.section = AppSections.make("sweep")
        waitForRendering(sweep)

        // Nothing scanned yet: no card, every chip shows its 0 bytes, no chip is clear.
        compare(find(sweep, "sweepTotal").text, "Zero KB")
        verify(!find(sweep, "progressLine"))
        compare(find(find(sweep, "pileChip_large"), "valueText").text, "Zero KB")
        compare(find(find(sweep, "pileChip_installers"), "valueText").color, SV.green)
        compare(sweep.viewModel.body, "empty")

        // A scan that is not quiet: the card, dots for the total, bars for the sizes, and the
        // pile's placeholder rows with their fixed name widths.
        AppStore.scan(false)
        compare(sweep.viewModel.body, "reading")
        compare(find(sweep, "sweepTotal").text, "…")
        verify(!find(sweep, "scanAgain").enabled)
        verify(find(sweep, "progressLine"))
        verify(find(find(sweep, "pileChip_forgotten"), "valuePlaceholder"))
        const widths = []
        for (let i = 0; i < 6; ++i)
            widths.push(find(find(sweep, "skeletonRow_" + i), "skeletonName").width)
        compare(widths, [180, 217, 254, 291, 328, 205])

        testHome.settle()
        compare(AppStore.phase, "ready")
        waitForRendering(sweep)
        verify(!find(sweep, "progressLine"))
        verify(find(sweep, "scanAgain").enabled)
        compare(find(find(sweep, "pileChip_large"), "valueText").text, "All clear")
        compare(find(find(sweep, "pileChip_large"), "valueText").color, SV.sub)
        compare(sweep.viewModel.body, "empty")
        compare(find(sweep, "emptyText").text,
                "No installers to clean right now. We’ll check again next time you open Sorvanta.")
    }

    function test_duplicates_chip_opens_its_screen_and_keeps_the_pile() {
        const sweep = createTemporaryObject(sweepComponent, testCase)
        AppStore.section = AppSections.make("sweep")
        waitForRendering(sweep)
        mouseClick(find(sweep, "pileChip_duplicates"))
        compare(AppStore.section.kind, "duplicates")
        compare(AppStore.selectedPile, "installers")
        AppStore.section = AppSections.make("sweep")
        mouseClick(find(sweep, "pileChip_large"))
        compare(AppStore.selectedPile, "large")
        compare(find(sweep, "pileTitle").text, "Large files")
    }
}
