import QtQuick
import Quellmare

// A button that opens one of the game's web pages (WebLinks names them).
GameButton {
    property string page: "TarrowWikiLink"
    onClicked: WebLinks.Open(page)
}
