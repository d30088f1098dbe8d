// The ask screen over a scanned home. Variants: "start" (a blank question), "results" (a word
// that names files), "chips" (filters and a word), "noresults" (a kind that hides everything),
// "long" (a long file name in the row and the panel).
import QtQuick
import Sorvanta.Design
import Sorvanta.Features.Ask

Rectangle {
    id: scene
    property string variant: "results"
    property bool ready: false

    width: 1100
    height: 720
    color: SV.window

    AskView {
        anchors.fill: parent
        anchors.margins: 22
    }

    Component.onCompleted: {
        testHome.write("Downloads/Invoice 4471.pdf", 129000)
        testHome.write("Documents/Invoice archive.zip", 2400000)
        testHome.write("Desktop/invoice-notes.txt", 800)
        testHome.write("Documents/Quarterly report.pdf", 54000)
        if (variant === "long") {
            testHome.write("Downloads/Invoice for the hosting of the company website and its three mirrors, second half of the year.pdf", 9000)
            for (let i = 1; i <= 14; ++i)
                testHome.write("Documents/Invoices/invoice " + i + ".pdf", 1000 * i)
        }
        testHome.scan()
        const questions = {start: "", results: "invoice", chips: "pdfs invoice", noresults: "videos invoice", long: "invoice second half"}
        AppStore.searchText = questions[variant]
        ready = true
    }
}
