# The players' resources by type and id, for every build that embeds them (the Qt player's
# embedded table, the Windows resource script, the artwork conversion). The program asks for
# the same ids: the package in src/show/package_resource.h, the artwork in src/app.
set(SLIDESHOW_PACKAGE_RESOURCE_TYPE LISTIK)  # the built-in show package
set(SLIDESHOW_PACKAGE_RESOURCE_ID 101)
set(SLIDESHOW_BITMAP_IDS 107 108 109 110 111 125 126)  # buttons, placeholder, colour swatch
set(SLIDESHOW_ICON_IDS 106 115)                        # the two frames of the window icon
