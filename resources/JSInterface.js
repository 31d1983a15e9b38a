// The reader page's configuration. The app fills in the values for each comic and runs this before
// the page's own scripts; the page reads nothing else to know what to show.
// Quoted values arrive as text; bare ones as numbers or true/false. A value the app had none for
// keeps its placeholder, and the page treats it as unknown.
var TesselConfig = {
  env: "$ENV$",
  author: "$AUTHOR$",
  version: "$VERSION$",
  localURL: "$LOCALURL$",
  pathPrefix: "$PATHPREFIX$",
  bgPath: "$BGPATH$",
  groupName: "$GROUPNAME$",
  groupId: $GROUPID$,
  isSelf: $ISSELF$,
  userFilesBase: "$QINIUPATHPREFIX$",
  publicFilesBase: "$PUBLICPATHPREFIX$",
  locale: "$LOCALE$",
  mode: "$MODE$",
  device: "$DEVICE$",
  dataPath: "$DATAPATH$",
  jsonId: "$JSONID$",
  hasChapters: $HASCHAPTERS$,
  fontPath: "$FONTPATH$",
  likes: $LIKES$,
  views: $VIEWS$,
  comments: $COMMENTS$,
  tags: "$TAGS$",
  avatar: "$AVATAR$",
  favorite: $FAVORITE$,
  canLike: $CANLIKE$,
  follow: "$FOLLOW$",
  gender: "$GENDER$",
  quality: "$QUALITY$",
  goNext: "$GONEXT$",
  goBack: "$GOBACK",
  commentsData: "$COMMENTSDATA$"
};
