import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Sorvanta.Design
import Sorvanta.App

// The main window frame: the sidebar card, the page of the current section, the toast and the
// two sheets the store opens by setting its fields.
Rectangle {
    id: root

    // The page of each section case, the one place where a screen plugs in: one line per screen,
    // the case name and the page's QML file. A case without a line shows an empty content column.
    // A page is built when its case is entered and kept while the case stays the same (between
    // shelves, between folders), so its own view state carries over.
    property var pages: ({
        home: "qrc:/Sorvanta/Features/Library/HomeView.qml",
        shelf: "qrc:/Sorvanta/Features/Library/ShelfView.qml",
        recent: "qrc:/Sorvanta/Features/Library/RecentView.qml",
        folder: "qrc:/Sorvanta/Features/Library/FolderView.qml",
        apps: "qrc:/Sorvanta/Features/Library/AppsView.qml",
        search: "qrc:/Sorvanta/Features/Ask/AskView.qml",
        sweep: "qrc:/Sorvanta/Features/Sweep/SweepView.qml",
        split: "qrc:/Sorvanta/Features/Split/SplitView.qml",
        activity: "qrc:/Sorvanta/Features/Activity/ActivityView.qml",
        duplicates: "qrc:/Sorvanta/Features/Duplicates/DuplicatesView.qml",
        screenshots: "qrc:/Sorvanta/Features/Screenshots/ScreenshotsView.qml",
    })

    readonly property string pageCase: AppStore.section.kind
    readonly property alias page: pageLoader.item
    // The case the page was built for: only a change of case builds another page, even when two
    // cases share one file.
    property string builtCase: ""

    color: SV.window

    function pageSource(caseName) {
        return pages[caseName] || ""
    }

    function buildPage() {
        if (builtCase === pageCase)
            return
        builtCase = pageCase
        pageLoader.source = ""
        pageLoader.source = pageSource(pageCase)
    }
    onPageCaseChanged: buildPage()
    onPagesChanged: { builtCase = ""; buildPage() }

    // The section's payload for the pages that take one: a shelf page's kind, a folder page's name.
    function handPayload() {
        const item = pageLoader.item
        if (!item)
            return
        if (AppStore.section.kind === "shelf" && item.hasOwnProperty("kind"))
            item.kind = AppStore.section.shelf
        if (AppStore.section.kind === "folder" && item.hasOwnProperty("name"))
            item.name = AppStore.section.folder
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        SidebarView {
            Layout.preferredWidth: 250
            Layout.minimumWidth: 250
            Layout.maximumWidth: 250
            Layout.fillHeight: true
            Layout.margins: 12
        }

        Loader {
            id: pageLoader
            Layout.preferredWidth: 0
            objectName: "pageLoader"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: 16
            Layout.rightMargin: 28
            Layout.topMargin: 22
            onLoaded: root.handPayload()
        }
    }

    Connections {
        target: AppStore
        function onSectionChanged() { root.handPayload() }
    }

    ToastLayer {
        anchors.fill: parent
    }

    Sheets {
        anchors.fill: parent
    }

    Component.onCompleted: {
        buildPage()
        // The first scan of the process, when nothing has scanned yet.
        Commands.startupTask()
    }
}
