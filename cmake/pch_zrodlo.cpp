// Empty: the precompiled-header hosts of Klient.cmake need one source each.
