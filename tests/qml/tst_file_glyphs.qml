import QtQuick
import QtTest
import Sorvanta.Design

TestCase {
    id: testCase
    name: "FileGlyphs"
    when: windowShown
    width: 400
    height: 300

    Component {
        id: iconComponent
        FileIcon {}
    }
    Component {
        id: thumbnailComponent
        Thumbnail {}
    }
    Component {
        id: swatchComponent
        Rectangle {
            width: 160
            height: 90
            color: "#d02020"
        }
    }

    function test_file_icon_measures_data() {
        return [
            {tag: "20", width: 20, height: 24, radius: 4.6, font: 6, leading: 2.2, bottom: 1.6},
            {tag: "100", width: 100, height: 120, radius: 23, font: 25, leading: 11, bottom: 8},
        ]
    }

    function test_file_icon_measures(data) {
        const icon = createTemporaryObject(iconComponent, testCase, {ext: "PDF", width: data.width})
        compare(icon.height, data.height)
        const page = findChild(icon, "page")
        compare(page.width, data.width)
        compare(page.height, data.height)
        fuzzyCompare(page.radius, data.radius, 1e-9)
        compare(page.color, Qt.rgba(229 / 255, 48 / 255, 43 / 255, 1))
        const badge = findChild(icon, "badge")
        compare(badge.text, "PDF")
        compare(badge.color, Qt.rgba(1, 1, 1, 1))
        fuzzyCompare(badge.font.pixelSize, data.font, 0.01)
        fuzzyCompare(badge.x, data.leading, 1e-9)
        fuzzyCompare(icon.height - badge.y - badge.height, data.bottom, 1e-9)
    }

    function test_file_icon_follows_its_extension() {
        const icon = createTemporaryObject(iconComponent, testCase, {ext: "Numbers", width: 40})
        compare(findChild(icon, "badge").text, "XLS")
        icon.ext = ""
        compare(findChild(icon, "badge").text, "FILE")
        compare(findChild(icon, "page").color, Qt.rgba(142 / 255, 142 / 255, 147 / 255, 1))
    }

    function test_thumbnail_placeholder_width_data() {
        return [{tag: "200", width: 200, glyph: 40}, {tag: "100", width: 100, glyph: 30}]
    }

    function test_thumbnail_placeholder_width(data) {
        const thumbnail = createTemporaryObject(thumbnailComponent, testCase, {
            url: testHome.url("Documents/missing.key"), width: data.width, height: 120, cornerRadius: 10})
        const placeholder = findChild(thumbnail, "placeholder")
        compare(placeholder.width, data.glyph)
        compare(placeholder.ext, "key")
        verify(!thumbnail.hasPicture)
    }

    function test_thumbnail_shows_the_picture_and_keeps_it_while_the_next_loads() {
        const swatch = createTemporaryObject(swatchComponent, testCase)
        testHome.write("Documents/other.txt", 10)
        const path = testHome.path("Documents/swatch.png")
        let saved = false
        swatch.grabToImage(function(result) { saved = result.saveToFile(path) })
        tryVerify(function() { return saved })

        const thumbnail = createTemporaryObject(thumbnailComponent, testCase, {
            url: testHome.url("Documents/swatch.png"), width: 200, height: 150, cornerRadius: 12})
        const picture = findChild(thumbnail, "picture")
        tryCompare(picture, "status", Image.Ready, 20000)
        compare(picture.sourceSize, Qt.size(160, 90))
        verify(thumbnail.hasPicture)

        // A file that gives no picture: the placeholder of its own extension.
        thumbnail.url = testHome.write("Documents/notes.zip", 100)
        verify(thumbnail.hasPicture, "the old picture stays while the next loads")
        tryCompare(picture, "status", Image.Null, 20000)
        verify(!thumbnail.hasPicture)
        compare(findChild(thumbnail, "placeholder").ext, "zip")
    }
}
