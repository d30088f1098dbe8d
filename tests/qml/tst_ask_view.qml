import QtQuick
import QtTest
import Sorvanta.Design
import Sorvanta.Features.Ask

// The ask screen over a scanned temporary home, clicked and typed into as a person would.
TestCase {
    id: testCase
    name: "AskView"
    when: windowShown
    visible: true // test cases are hidden by default; clicks and visibility need a shown screen
    width: 1100
    height: 720

    Component {
        id: askComponent
        AskView {
            width: testCase.width
            height: testCase.height
        }
    }

    function initTestCase() {
        testHome.write("Documents/report.pdf", 2000)
        testHome.write("Documents/budget.pdf", 3000)
        testHome.write("Desktop/notes.txt", 10)
        testHome.scan()
    }

    function init() {
        AppStore.searchText = ""
    }

    // The first item below `root` (depth first) for which `test` holds.
    function findItem(root, test) {
        if (test(root))
            return root
        const children = root.children || []
        for (let i = 0; i < children.length; ++i) {
            const found = findItem(children[i], test)
            if (found)
                return found
        }
        return null
    }

    // The visible item of that object name, or the visible button or row of that text or name.
    function named(root, name) {
        const item = findItem(root, item => item.visible
            && (item.objectName === name || (item.text === name && item.clicked !== undefined)
                || (item.name === name && item.selected !== undefined)))
        verify(item, "nothing visible is named " + name)
        return item
    }

    function makeView() {
        const view = createTemporaryObject(askComponent, testCase)
        verify(view)
        return view
    }

    function test_start_help_examples_replace_the_question() {
        const view = makeView()
        compare(view.viewModel.state, AskViewModel.Start)
        AppStore.searchText = "  "
        tryCompare(view.viewModel, "state", AskViewModel.Start)
        mouseClick(named(view, "pdfs from gmail last month"))
        compare(AppStore.searchText, "pdfs from gmail last month")
    }

    function test_typing_finds_files_and_clear_empties_the_box() {
        const view = makeView()
        const input = findItem(view, item => item.objectName === "askInput")
        verify(input.activeFocus)
        keyClick(Qt.Key_P)
        keyClick(Qt.Key_D)
        keyClick(Qt.Key_F)
        compare(AppStore.searchText, "pdf")
        tryCompare(view.viewModel, "state", AskViewModel.Found)
        tryCompare(view.viewModel.results, "count", 2)
        mouseClick(named(view, "clearButton"))
        compare(AppStore.searchText, "")
        compare(input.text, "")
        tryCompare(view.viewModel, "state", AskViewModel.Start)
    }

    function test_a_chips_button_cuts_its_words_from_the_question() {
        const view = makeView()
        AppStore.searchText = "PDFs report"
        tryCompare(view.viewModel, "state", AskViewModel.Found)
        const chip = named(view, "chip0")
        compare(chip.modelData.label, "PDF")
        compare(chip.Accessible.name, "Kind PDF")
        mouseClick(named(view, "removeChip0"))
        compare(AppStore.searchText, "report")
        tryCompare(view.viewModel.chips, "length", 0)
    }

    function test_no_results_button_removes_the_filter_that_hides_everything() {
        const view = makeView()
        AppStore.searchText = "videos report"
        tryCompare(view.viewModel, "state", AskViewModel.NoResults)
        const button = named(view, "alternative0")
        compare(button.modelData.name, "Remove “Videos”")
        compare(button.modelData.countText, "Show 1")
        mouseClick(button)
        compare(AppStore.searchText, "report")
        tryCompare(view.viewModel, "state", AskViewModel.Found)
    }

    // The list keeps the rows that leave for the next results: only the rows of the current
    // results are on show, each with its own file, also after the no-results help.
    function test_rows_that_leave_the_results_are_not_shown() {
        const view = makeView()
        const list = findItem(view, item => item.objectName === "askResultList")
        const shownNames = () => {
            const names = []
            const rows = list.contentItem.children
            for (let i = 0; i < rows.length; ++i)
                if (rows[i].visible && rows[i].name !== undefined)
                    names.push(rows[i].name)
            return names.sort().join(", ")
        }
        const steps = [
            {question: "pdf", shown: "budget.pdf, report.pdf"},
            {question: "report", shown: "report.pdf"},
            {question: "videos report", shown: ""},
            {question: "budget", shown: "budget.pdf"},
            {question: "pdf", shown: "budget.pdf, report.pdf"},
        ]
        for (const step of steps) {
            AppStore.searchText = step.question
            tryVerify(() => shownNames() === step.shown, 5000,
                      step.question + " shows " + shownNames() + ", not " + step.shown)
        }
        verify(String(named(view, "budget.pdf").url).endsWith("/Documents/budget.pdf"))
        verify(String(named(view, "report.pdf").url).endsWith("/Documents/report.pdf"))
    }

    function test_a_click_selects_a_row_and_its_menu_lists_the_file_actions() {
        const view = makeView()
        AppStore.searchText = "pdf"
        tryCompare(view.viewModel.results, "count", 2)
        wait(50) // let the list lay out its rows
        const second = named(view, "budget.pdf")
        const first = named(view, "report.pdf")
        const row = first.y > second.y ? first : second // the lower row
        mouseClick(row)
        compare(view.viewModel.currentRow, 1)
        compare(view.viewModel.panel.name, row.name)
        verify(row.on)

        mouseClick(row, 20, 20, Qt.RightButton)
        const menu = row.contextMenu
        tryCompare(menu, "opened", true)
        compare(menu.count, 3)
        compare(menu.itemAt(0).text, "Open")
        compare(menu.itemAt(1).text, "Show in Folder")
        compare(menu.itemAt(2).text, "Copy path")
        menu.itemAt(2).triggered()
        menu.close()
    }
}
