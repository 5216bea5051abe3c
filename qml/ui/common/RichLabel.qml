import QtQuick
import Quellmare

// A text in the game's own tags (<color=..>, <sprite name=..>, <link=..>, ...), shown as rich text
// with inline icons. Tapped links go to the game's link handler unless routeLinks is off; either
// way linkTapped reports them.
Text {
    id: label
    property string markup
    property bool routeLinks: true
    signal linkTapped(string link)

    textFormat: Text.RichText
    text: RichText.html(markup, Math.round(font.pixelSize * 1.1))
    wrapMode: Text.Wrap
    color: Theme.ink
    linkColor: Theme.danger
    font.family: Theme.fontFamily
    font.pixelSize: Theme.fontNormal
    onLinkActivated: link => {
        label.linkTapped(link)
        if (label.routeLinks)
            GameManager.HandleGenericLinks(link)
    }
}
